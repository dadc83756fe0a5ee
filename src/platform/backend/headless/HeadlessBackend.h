#pragma once
#include "platform/backend/Backend.h"

/// No window and no audio device: frame times come from the caller, input only from scripts
/// and tests, and a frame is drawn (off-screen, in software) only when it is captured.
class HeadlessBackend : public Backend {
public:
    /// The off-screen screen's size in pixels.
    explicit HeadlessBackend(int width = 1080, int height = 1920);

    bool Open(std::string& error) override;
    bool PumpEvents() override { return true; }
    float FrameTime(float fixed) override { return fixed; }
    bool Headless() const override { return true; }

private:
    int width_, height_;
};
