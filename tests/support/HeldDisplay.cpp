// The window tests share one X display. An X server left with no client resets, and refuses
// connections while it does (up to 70 ms measured on an idle Xvfb, longer under load), so a
// window opened right after the last one closed, by the same test or by the next test's
// process, found "no display". Each window test process holds a connection of its own from
// its start to its end, so the server never resets under it; the first connection waits out
// a reset that the previous process's exit may have begun.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {
constexpr int kTries = 100;
constexpr Uint32 kRetryMs = 20;

class HeldDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        for (int i = 0; i < kTries && !held_; ++i) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                // SDL falls back to a driver without a display when the server refused it.
                const std::string driver = SDL_GetCurrentVideoDriver();
                held_ = driver != "offscreen" && driver != "dummy";
                if (!held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
            if (!held_) SDL_Delay(kRetryMs);
        }
        // Without a display the tests themselves say so.
    }
    void TearDown() override {
        if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        held_ = false;
    }

private:
    bool held_ = false;
};

[[maybe_unused]] const ::testing::Environment* const kHeldDisplay =
    ::testing::AddGlobalTestEnvironment(new HeldDisplay);
}  // namespace
