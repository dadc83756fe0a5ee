#include "platform/audio/AudioSystem.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/PeakLimiter.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "support/TestDriver.h"

namespace {

constexpr const char* kExplosion = "sounds/missile_explosion.wav";  // 0.9 s
constexpr const char* kClick = "sounds/button_click.wav";           // 0.06 s

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        driver.LoadSceneText(R"({"objects": [
            {"name": "Speaker", "components": [
                {"type": "AudioSource", "clip": "sounds/missile_explosion.wav"}]},
            {"name": "Engine", "active": false, "components": [
                {"type": "AudioSource", "clip": "sounds/missile_engine.wav",
                 "loop": true, "playOnEnable": true}]}]})");
    }
    AudioSource* Source(const char* path) { return driver.Get<AudioSource>(path); }
    AudioClip* Clip(const char* path) { return driver.engine().resources().Get<AudioClip>(path); }

    TestDriver driver;
};

// A clip plays for its length as the WAV file gives it; a looping clip until stopped.
TEST_F(AudioSystemTest, ClipPlaysForItsLength) {
    AudioSource* speaker = Source("Speaker");
    driver.Step(0.5f);
    speaker->Play();
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_FLOAT_EQ(speaker->clip->length, 0.9f);
    driver.Step(0.1f, 8);
    EXPECT_TRUE(speaker->IsPlaying());
    driver.Step(0.1f);
    EXPECT_FALSE(speaker->IsPlaying());
    EXPECT_EQ(driver.audio().SoundsPlaying(), 0);

    speaker->loop = true;
    speaker->Play();
    driver.Step(0.5f, 10);
    EXPECT_TRUE(speaker->IsPlaying());
    speaker->Stop();
    EXPECT_FALSE(speaker->IsPlaying());

    ASSERT_EQ(driver.audio().Plays().size(), 2u);
    const auto& first = driver.audio().Plays()[0];
    EXPECT_EQ(first.clip, kExplosion);
    EXPECT_EQ(first.object, "Speaker");
    EXPECT_DOUBLE_EQ(first.time, 0.5);
    EXPECT_FALSE(first.oneShot);
}

// One-shots overlap the clip and each other and do not count as the clip playing; Play
// replaces the source's clip but leaves its one-shots sounding.
TEST_F(AudioSystemTest, OneShotsOverlap) {
    AudioSource* speaker = Source("Speaker");
    speaker->PlayOneShot(Clip(kClick));
    speaker->PlayOneShot(Clip(kClick));
    EXPECT_FALSE(speaker->IsPlaying());
    EXPECT_EQ(driver.audio().OneShotsPlaying(*speaker), 2);
    speaker->Play();
    speaker->Play();
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_EQ(driver.audio().SoundsPlaying(), 3);
    driver.Step(0.1f);
    EXPECT_EQ(driver.audio().OneShotsPlaying(*speaker), 0);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_EQ(driver.audio().PlayCount(kClick), 2);
    EXPECT_EQ(driver.audio().PlayCount(), 4);
    EXPECT_TRUE(driver.audio().Plays()[0].oneShot);
}

// A long headless run kept a record of every sound and grew without limit: counts stay
// whole, the record keeps only the latest plays.
TEST_F(AudioSystemTest, TheRecordOfALongRunStaysBounded) {
    AudioSource* speaker = Source("Speaker");
    const int plays = static_cast<int>(AudioSystem::kRecentPlays) * 3;
    for (int i = 0; i < plays; ++i) {
        speaker->PlayOneShot(Clip(kClick));
        driver.Step(0.1f);
    }
    speaker->Play();
    EXPECT_EQ(driver.audio().Plays().size(), AudioSystem::kRecentPlays);
    EXPECT_EQ(driver.audio().PlayCount(), plays + 1);
    EXPECT_EQ(driver.audio().PlayCount(kClick), plays);
    EXPECT_EQ(driver.audio().PlayCount(kExplosion), 1);
    EXPECT_EQ(driver.audio().Plays().back().clip, kExplosion);
    // The oldest kept is the first of the latest kRecentPlays.
    EXPECT_NEAR(driver.audio().Plays().front().time,
                0.1 * static_cast<double>(plays - AudioSystem::kRecentPlays + 1), 1e-3);
    driver.audio().ClearPlays();
    EXPECT_EQ(driver.audio().PlayCount(kClick), 0);
    EXPECT_TRUE(driver.audio().Plays().empty());
}

// A source set to play on enable starts with its object and stops with it, one-shots too.
TEST_F(AudioSystemTest, SourceFollowsItsObject) {
    GameObject* engine = driver.Find("Engine");
    AudioSource* source = Source("Engine");
    source->PlayOneShot(Clip(kClick));  // an inactive source plays nothing
    EXPECT_EQ(driver.audio().PlayCount(), 0);
    engine->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(Clip(kExplosion));
    engine->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(driver.audio().SoundsPlaying(), 0);
    engine->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(driver.audio().PlayCount("sounds/missile_engine.wav"), 2);
}

// What is heard is the source's volume clamped to [0, 1] times the clamped global volume;
// the source keeps the volume it was given, however large.
TEST_F(AudioSystemTest, HeardVolumeIsClampedSourceTimesGlobal) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float volume, global, heard;
    } cases[] = {
        {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.25f},   {2, 0.5f, 0.5f}, {inf, 1, 1},
        {-1, 1, 0},      {std::nanf(""), 1, 0}, {0.5f, 0, 0},    {0.5f, 4, 0.5f},
    };
    AudioSource* speaker = Source("Speaker");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " x " << c.global);
        AudioListener::SetGlobalVolume(c.global);
        speaker->SetVolume(c.volume);
        speaker->Play();
        driver.Step();
        EXPECT_FLOAT_EQ(AudioSystem::HeardVolume(*speaker), c.heard);
        EXPECT_FLOAT_EQ(driver.audio().Plays().back().volume, c.heard);
        EXPECT_EQ(AudioListener::GlobalVolume(), c.global);
        if (std::isnan(c.volume))
            EXPECT_TRUE(std::isnan(speaker->volume));
        else
            EXPECT_EQ(speaker->volume, c.volume);
    }
    // A missile's engine at distance 0: 0.5 / 0.
    float zero = 0;
    speaker->volume = 0.5f / zero;
    driver.Step();
    EXPECT_TRUE(std::isinf(speaker->volume));
}

// The mixer: with a device (SDL's dummy driver) clips really play at the heard volume;
// without one the game runs on silent, says so once, and keeps the same state. Opened on a
// thread of its own, the device comes up in its own time and then does the same.
TEST_F(AudioSystemTest, MixerBackendWithAndWithoutDevice) {
    using Mode = SdlAudioDevice::Mode;
    struct Case {
        const char* driverName;
        Mode mode;
        bool opens;
    } cases[] = {{"dummy", Mode::Play, true},
                 {"no-such-driver", Mode::Play, false},
                 {"dummy", Mode::PlayWhenReady, true},
                 {"no-such-driver", Mode::PlayWhenReady, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.driverName << (c.mode == Mode::Play ? "" : ", later"));
        setenv("SDL_AUDIODRIVER", c.driverName, 1);
        Log::Clear();
        {
            SdlAudioDevice device(c.mode);
            device.Start();
            AudioSystem mixer(device);
            if (c.mode == Mode::Play) {
                EXPECT_EQ(Log::Lines().size(), c.opens ? 0u : 1u);
            }
            for (int waited = 0; waited < 5000 && !mixer.DeviceOpen() && Log::Lines().empty();
                 waited += 10)
                SDL_Delay(10);
            EXPECT_EQ(mixer.DeviceOpen(), c.opens);
            EXPECT_EQ(Log::Lines().size(), c.opens ? 0u : 1u);
            AudioSource* speaker = Source("Speaker");
            speaker->volume = std::numeric_limits<float>::infinity();
            speaker->Play();
            EXPECT_TRUE(speaker->IsPlaying());
            EXPECT_FLOAT_EQ(speaker->clip->length, 0.9f);
            if (c.opens) {
                EXPECT_EQ(Mix_Playing(-1), 1);
                EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
                AudioListener::SetGlobalVolume(0.5f);
                EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
            }
            driver.Step(0.5f, 2);
            EXPECT_FALSE(speaker->IsPlaying());
            EXPECT_TRUE(mixer.Plays().empty());
            EXPECT_EQ(Log::Lines().size(), c.opens ? 0u : 1u);
        }
        EXPECT_EQ(Clip(kExplosion)->chunk, nullptr);
    }
    unsetenv("SDL_AUDIODRIVER");
}

// While a scene loads beside the opening window, clips are not read until the hold ends,
// and what played meanwhile lasts until then; after it, every device gives each clip its
// length from the file, and the sounds end by it. A device already audible reads at once.
TEST_F(AudioSystemTest, ClipsHeldWhileAWindowOpensGetTheirLengthsAfter) {
    using Mode = SdlAudioDevice::Mode;
    struct Case {
        const char* name;
        const char* driverName;
        Mode mode;
        bool start;
        bool readAtOnce;
    } cases[] = {{"headless", "dummy", Mode::Silent, false, false},
                 {"device still to open", "dummy", Mode::PlayWhenReady, false, false},
                 {"device failed to open", "no-such-driver", Mode::PlayWhenReady, true, false},
                 {"device open", "dummy", Mode::Play, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_AUDIODRIVER", c.driverName, 1);
        {
            SdlAudioDevice device(c.mode);
            if (c.start) {
                device.Start();
                for (int waited = 0; waited < 5000 && !device.Opened(); waited += 10) SDL_Delay(10);
            }
            AudioSystem mixer(device);
            AudioSource* speaker = Source("Speaker");
            Clip(kExplosion)->length = 0;
            Clip(kClick)->length = 0;
            mixer.HoldReads();
            speaker->Play();
            speaker->PlayOneShot(Clip(kClick));
            EXPECT_EQ(Clip(kExplosion)->length > 0, c.readAtOnce);
            EXPECT_TRUE(speaker->IsPlaying());
            EXPECT_EQ(mixer.OneShotsPlaying(*speaker), 1);
            mixer.ReadHeldClips();
            EXPECT_FLOAT_EQ(Clip(kExplosion)->length, 0.9f);
            EXPECT_NEAR(Clip(kClick)->length, 0.06f, 0.005f);
            driver.Step(0.1f);
            EXPECT_TRUE(speaker->IsPlaying());
            EXPECT_EQ(mixer.OneShotsPlaying(*speaker), 0);
            driver.Step(0.1f, 8);
            EXPECT_FALSE(speaker->IsPlaying());
        }
        EXPECT_EQ(Clip(kExplosion)->chunk, nullptr);
    }
    unsetenv("SDL_AUDIODRIVER");
}

// A device that is not audible yet, as a sound device still opening: what is read before it
// opens is read again once it has, so that the game's sounds are not silent for good.
struct OpeningDevice : AudioDevice {
    bool audible = false;
    int loads = 0;
    std::vector<Sound> played;
    bool Audible() const override { return audible; }
    bool Records() const override { return false; }
    bool Load(const std::string&, Sound& sound, float& seconds, std::string&) override {
        ++loads;
        sound = audible ? this : nullptr;
        seconds = 0.9f;
        return true;
    }
    int Play(Sound sound, bool, float, std::span<const int>) override {
        played.push_back(sound);
        return 0;
    }
    void SetLevel(int, float) override {}
    void Halt(int) override {}
    void Hold(bool) override {}
};

TEST_F(AudioSystemTest, ClipsReadBeforeTheDeviceOpenedSoundOnceItHas) {
    OpeningDevice device;
    AudioSystem mixer(device);
    AudioSource* speaker = Source("Speaker");
    speaker->Play();
    EXPECT_TRUE(speaker->IsPlaying());  // kept by game time, though nobody hears it
    EXPECT_TRUE(device.played.empty());
    speaker->Play();
    EXPECT_EQ(device.loads, 1);
    device.audible = true;
    speaker->Play();
    speaker->Play();
    EXPECT_EQ(device.loads, 2);
    ASSERT_EQ(device.played.size(), 2u);
    EXPECT_EQ(device.played[0], &device);
    EXPECT_EQ(device.played[1], &device);
}

// What really leaves the mixer, read after its last step: the highest sample, as a share of
// full scale, and how many samples reached full scale.
struct OutputTap {
    std::atomic<float> peak{0};
    std::atomic<int> fullScale{0};
    Uint16 format = 0;

    OutputTap() {
        int frequency = 0, channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        Mix_SetPostMix(&OutputTap::Read, this);
    }
    ~OutputTap() { Mix_SetPostMix(nullptr, nullptr); }
    static void Read(void* self, Uint8* stream, int bytes) {
        auto* tap = static_cast<OutputTap*>(self);
        float peak = tap->peak;
        int full = 0;
        auto note = [&](float v) {
            peak = std::max(peak, v);
            if (v >= 1) ++full;
        };
        if (tap->format == AUDIO_F32SYS)
            for (int i = 0; i < bytes / 4; ++i)
                note(std::fabs(reinterpret_cast<float*>(stream)[i]));
        else if (tap->format == AUDIO_S16SYS)
            for (int i = 0; i < bytes / 2; ++i)
                note(std::abs(reinterpret_cast<Sint16*>(stream)[i]) / 32767.0f);
        tap->peak = peak;
        tap->fullScale += full;
    }
};

// The loudest moment the game can make (both explosions, the leaderboard's double click, a
// pick-up, the plane's engine and a missile's engine at distance 0, whose volume is infinite)
// stays below full scale and is still loud. Soon after, a quiet sound alone leaves the mixer
// as it went in.
TEST_F(AudioSystemTest, TheMixStaysBelowFullScaleAndQuietSoundPassesUnchanged) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device(SdlAudioDevice::Mode::Play);
    AudioSystem mixer(device);
    ASSERT_TRUE(mixer.DeviceOpen());
    AudioSource* speaker = Source("Speaker");
    AudioSource* engine = Source("Engine");
    {
        OutputTap tap;
        speaker->clip = Clip("sounds/plane_engine.wav");
        speaker->loop = true;
        speaker->Play();
        float zero = 0;
        engine->volume = 0.5f / zero;
        driver.Find("Engine")->SetActive(true);
        for (const char* shot :
             {"sounds/plane_explosion.wav", kExplosion, kClick, kClick, "sounds/pickup.wav"})
            speaker->PlayOneShot(Clip(shot));
        EXPECT_EQ(Mix_Playing(-1), 7);
        // The plane's explosion, the longest, lasts 1.8 s.
        SDL_Delay(2000);
        EXPECT_EQ(tap.fullScale, 0);
        EXPECT_LE(tap.peak, PeakLimiter::kCeiling + 1e-4f);
        EXPECT_GT(tap.peak, 0.8f);
    }
    speaker->Stop();
    driver.Find("Engine")->SetActive(false);
    SDL_Delay(500);
    {
        // A click at half volume: its file peaks at 0.501 of full scale.
        OutputTap tap;
        speaker->SetVolume(0.5f);
        speaker->PlayOneShot(Clip(kClick));
        SDL_Delay(300);
        EXPECT_NEAR(tap.peak, 0.5f * 0.501f, 0.005f);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
