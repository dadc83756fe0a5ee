#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/backend/sdl/PeakLimiter.h"

/// The audio device over SDL2_mixer. Playing, it opens the machine's sound device (without
/// one it logs that once and stays silent); silent, it opens nothing and only measures clips
/// from their files, and the audio system records what would have sounded. What it plays
/// leaves through a limiter, so even the loudest moment stays below full scale.
class SdlAudioDevice : public AudioDevice {
public:
    enum class Mode { Play, Silent };

    explicit SdlAudioDevice(Mode mode);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Audible() const override { return open_; }
    bool Records() const override { return mode_ == Mode::Silent; }
    bool Load(const std::string& path, Sound& sound, float& seconds, std::string& error) override;
    int Play(Sound sound, bool loop, float level, std::span<const int> busy) override;
    void SetLevel(int channel, float level) override;
    void Halt(int channel) override;
    void Hold(bool held) override;

private:
    int FreeChannel(std::span<const int> busy);

    Mode mode_;
    bool open_ = false;
    std::vector<void*> chunks_;             // Mix_Chunk* this device loaded, freed when it closes
    std::unique_ptr<PeakLimiter> limiter_;  // on the mixer's output while the device is open
};
