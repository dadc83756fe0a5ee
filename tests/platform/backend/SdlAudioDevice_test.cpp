#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Every sample that leaves the mixer while it is set, in order.
class Recording {
public:
    Recording() { Mix_SetPostMix(&Recording::Read, this); }
    ~Recording() { Mix_SetPostMix(nullptr, nullptr); }
    std::vector<float> Taken() {
        std::lock_guard guard(lock_);
        return samples_;
    }
    size_t Count() {
        std::lock_guard guard(lock_);
        return samples_.size();
    }
    // Waits until `count` more samples have left the mixer (by the sound's own clock, however
    // busy the machine is), for up to 10 s.
    void WaitFor(size_t count) {
        const size_t until = Count() + count;
        for (int ms = 0; ms < 10000 && Count() < until; ms += 5) SDL_Delay(5);
    }

private:
    static void Read(void* self, Uint8* stream, int bytes) {
        auto* out = static_cast<Recording*>(self);
        std::lock_guard guard(out->lock_);
        auto* s = reinterpret_cast<float*>(stream);
        out->samples_.insert(out->samples_.end(), s, s + bytes / static_cast<int>(sizeof(float)));
    }
    std::mutex lock_;
    std::vector<float> samples_;
};

// A hold stops what plays without a click: the output fades to digital silence within a few
// milliseconds and, on release, fades back in. A steady level is the hardest case (a cut
// would step by the whole level).
TEST(SdlAudioDeviceTest, AHoldFadesOutToSilenceAndAReleaseFadesBackIn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudioDevice device(SdlAudioDevice::Mode::Play);
        ASSERT_TRUE(device.Audible());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(format, AUDIO_F32SYS);
        const auto frame = static_cast<size_t>(channels);
        const size_t tenth = static_cast<size_t>(frequency / 10) * frame;  // 0.1 s of samples
        std::vector<float> level(tenth, 0.5f);
        Mix_Chunk* steady = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(level.data()),
                                              static_cast<Uint32>(level.size() * sizeof(float)));
        ASSERT_NE(steady, nullptr);
        std::vector<float> out;
        {
            Recording recording;
            ASSERT_GE(device.Play(steady, true, 1, {}), 0);
            recording.WaitFor(tenth);
            device.Hold(true);
            recording.WaitFor(2 * tenth);
            device.Hold(false);
            recording.WaitFor(tenth);
            out = recording.Taken();
        }
        device.Halt(-1);
        Mix_FreeChunk(steady);

        // From the first frame at the level on (its start is the sound's own).
        auto first = std::find(out.begin(), out.end(), 0.5f);
        ASSERT_NE(first, out.end());
        const size_t from = static_cast<size_t>(first - out.begin()) / frame * frame;
        float step = 0;
        size_t silent = 0, longestSilence = 0;
        for (size_t at = from + frame; at + frame <= out.size(); at += frame) {
            step = std::max(step, std::fabs(out[at] - out[at - frame]));
            silent = out[at] == 0 && out[at + frame - 1] == 0 ? silent + 1 : 0;
            longestSilence = std::max(longestSilence, silent);
        }
        EXPECT_LT(step, 0.01f) << "the largest step between frames";
        EXPECT_GT(longestSilence, tenth / frame) << "silent while held";
        ASSERT_GE(out.size(), frame);
        EXPECT_EQ(out.back(), 0.5f) << "back at its level after the release";
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
