#pragma once
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessHost.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlRenderDevice.h"

/// No window and no audio device: frame times come from the caller, input only from scripts
/// and tests, sounds are recorded, and a frame is drawn (off-screen, in software) only when
/// it is captured.
class HeadlessBackend : public Backend {
public:
    /// The off-screen screen's size in pixels.
    explicit HeadlessBackend(int width = 1080, int height = 1920);
    ~HeadlessBackend() override;

    bool Open(std::string& error) override;
    bool PumpEvents() override { return true; }
    float FrameTime(float fixed) override { return fixed; }
    bool Headless() const override { return true; }
    AudioDevice& audioDevice() override { return audio_; }
    Host& host() override { return host_; }

private:
    SdlRenderDevice screen_;
    SdlAudioDevice audio_{SdlAudioDevice::Mode::Silent};
    HeadlessHost host_;
};
