#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/backend/sdl/PeakLimiter.h"

/// The audio device over SDL2_mixer. Playing, it opens the machine's sound device (without
/// one it logs that once and stays silent); silent, it opens nothing and only measures clips
/// from their files, and the audio system records what would have sounded. What it plays
/// leaves through a limiter, so even the loudest moment stays below full scale. A hold fades
/// its channels out over a few milliseconds before it stops them, and a release fades them
/// back in, so a sound held mid-wave does not click.
class SdlAudioDevice : public AudioDevice {
public:
    enum class Mode {
        Play,           ///< opens the sound device before the constructor returns
        PlayWhenReady,  ///< opens it on a thread of its own from Start, so a window's first
                        ///< frame need not wait; sounds started before it is open are not
                        ///< heard. Start it once every other SDL subsystem is up, or start
                        ///< others only once Opened (SDL's start-up is not made for two
                        ///< threads), and only where there are threads
        Silent,
    };

    explicit SdlAudioDevice(Mode mode);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Begins opening the sound device (PlayWhenReady; once). Until then it is silent.
    void Start();
    bool Audible() const override;
    /// Whether the opening has finished, with or without a device: from then on another SDL
    /// subsystem may start.
    bool Opened() const;
    bool Records() const override { return mode_ == Mode::Silent; }
    bool Load(const std::string& path, Sound& sound, float& seconds, std::string& error) override;
    int Play(Sound sound, bool loop, float level, std::span<const int> busy) override;
    void SetLevel(int channel, float level) override;
    void Halt(int channel) override;
    void Hold(bool held) override;

private:
    // One channel's gain on its way to silence (held) or to full. The gain is the mixer
    // thread's alone; that thread pauses the channel once a hold has faded it out.
    struct Fade {
        std::atomic<bool> held{false};   // fade out, then pause the channel
        std::atomic<bool> fresh{false};  // a new sound starts on the channel at full gain
        float gain = 1;
        float step = 1;  // gain changed in one frame
        int frameSamples = 2;
    };
    static void FadeChannel(int channel, void* stream, int bytes, void* fade);

    // Opens the machine's sound device (on the opening thread when there is one).
    void Open();
    int FreeChannel(std::span<const int> busy);
    Fade& FadeOf(int channel);

    Mode mode_;
    std::thread opening_;
    // Under a lock rather than atomic, so that race checkers see the order it gives too: what
    // the opening read of SDL's shared state comes before what the main thread does next.
    mutable std::mutex openedLock_;
    bool opened_ = false;                   // the opening has finished, with a device or without
    bool open_ = false;                     // a device is open; read once opened_ is set
    std::string openError_;                 // why none opened, logged on the main thread
    mutable bool reported_ = false;         // openError_ has been logged
    std::vector<void*> chunks_;             // Mix_Chunk* this device loaded, freed when it closes
    std::unique_ptr<PeakLimiter> limiter_;  // on the mixer's output while the device is open
    std::vector<std::unique_ptr<Fade>> fades_;  // by channel; each stays where the mixer sees it
};
