// Pausing a run of the whole game, headless: a lost focus, Esc and P pause; Resume, Esc and
// P go on; while paused nothing of the run moves, and afterwards the run goes on exactly as
// the same run without the pause.

#include "flow/PauseMenu.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "flow/P_GuiManager.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Toast.h"
#include "progress/GameManager.h"
#include "support/TestDriver.h"
#include "threats/EnemyController.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr uint32_t kSeed = 2;
// Game frames each run plays.
constexpr long kGameFrames = 24 * 60;

// One pause, counted in frames: it begins as game frame `at` would (pressing `key`, or losing
// the focus when `key` is empty) and ends `length` frames later by `resume` (a key or a click
// on the named button).
struct Pause {
    long at;
    long length;
    const char* key;
    const char* resume;
};

InputCommand Command(long frame, InputCommand::Verb verb) {
    InputCommand c;
    c.time = static_cast<double>(frame) * kDt;
    c.verb = verb;
    c.where = "test";
    return c;
}

// The program's frame in which game frame `f` plays: later by every pause begun before it.
long ProgramFrame(long f, const std::vector<Pause>& pauses) {
    long shift = 0;
    for (const Pause& p : pauses)
        if (f >= p.at) shift += p.length;
    return f + shift;
}

// The pauses' own presses first, so that in the frame that resumes the run the stick is taken
// after the resume; then Play and a stick circling, moved every frame of the game.
std::vector<InputCommand> Flight(const std::vector<Pause>& pauses) {
    std::vector<InputCommand> out;
    auto press = [&](long frame, const char* what) {
        if (!what) {
            out.push_back(Command(frame, InputCommand::Verb::Focus));
            out.back().down = false;
        } else if (std::string(what) == "Resume") {
            out.push_back(Command(frame, InputCommand::Verb::Click));
            out.back().name = what;
        } else {
            out.push_back(Command(frame, InputCommand::Verb::Key));
            out.back().name = what;
            out.push_back(Command(frame + 1, InputCommand::Verb::Key));
            out.back().name = what;
            out.back().down = false;
        }
    };
    for (const Pause& p : pauses) {
        const long start = ProgramFrame(p.at, pauses) - p.length;
        press(start, p.key);
        // Coming back to the window does not resume by itself.
        if (!p.key) {
            out.push_back(Command(start + p.length / 2, InputCommand::Verb::Focus));
            out.back().down = true;
        }
        press(start + p.length, p.resume);
    }
    InputCommand play = Command(18, InputCommand::Verb::Click);
    play.name = "Play";
    out.push_back(play);
    for (long f = 30; f <= kGameFrames; ++f) {
        InputCommand c = Command(ProgramFrame(f, pauses), InputCommand::Verb::Stick);
        const double t = static_cast<double>(f) * kDt;
        c.x = static_cast<float>(std::cos(t * 1.3));
        c.y = static_cast<float>(std::sin(t * 1.3));
        out.push_back(c);
    }
    return out;
}

// `now` less `start`, number by number: the report's counters run on over the whole test
// program, so each run is read from where it began.
nlohmann::json Since(const nlohmann::json& start, nlohmann::json now) {
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (!start.is_object() || !start.contains(it.key())) continue;
        const nlohmann::json& from = start[it.key()];
        if (it->is_number() && from.is_number())
            *it = it->get<double>() - from.get<double>();
        else if (it->is_object())
            *it = Since(from, *it);
    }
    return now;
}

// All that the run is made of: the report of every subsystem, and each missile's place and
// fuel. What only the program's clock or the UI's clicks change is left out.
nlohmann::json Snapshot(TestDriver& driver) {
    nlohmann::json r = nlohmann::json::object();
    Report::Write(r);
    for (const char* key : {"frames", "programSeconds", "soundsPlayed", "paused"}) r.erase(key);
    nlohmann::json missiles = nlohmann::json::array();
    for (GameObject* m : driver.scene().FindAllWithTag("Enemy")) {
        if (!m->ActiveInHierarchy()) continue;
        Vec3 p = m->transform().Position();
        missiles.push_back({p.x, p.y, m->GetComponent<EnemyController>()->currentCarTime});
    }
    r["missiles"] = missiles;
    return r;
}

struct Played {
    // Snapshots by game frame, every half second of game time.
    std::map<long, nlohmann::json> byGameFrame;
    // Snapshots taken in paused frames, for each pause: all must equal its first.
    std::vector<std::vector<nlohmann::json>> whilePaused;
    // The game frames played before each pause.
    std::vector<long> pausedAfter;
};

Played Play(const std::vector<Pause>& pauses) {
    TestDriver::Options options;
    options.seed = kSeed;
    TestDriver driver(options);
    for (InputCommand& c : Flight(pauses)) driver.input().Queue(c);
    driver.LoadScene("scenes/game.json");
    const nlohmann::json start = Snapshot(driver);
    Played out;
    long gameFrames = 0;
    bool wasPaused = false;
    while (gameFrames < kGameFrames) {
        driver.Step(kDt);
        const bool paused = driver.engine().Paused();
        if (paused) {
            if (!wasPaused) {
                out.whilePaused.emplace_back();
                out.pausedAfter.push_back(gameFrames);
                EXPECT_TRUE(driver.Find("Pause")->ActiveSelf()) << "the overlay shows";
            }
            out.whilePaused.back().push_back(Since(start, Snapshot(driver)));
        } else if (++gameFrames % 30 == 0) {
            out.byGameFrame[gameFrames] = Since(start, Snapshot(driver));
        }
        wasPaused = paused;
    }
    EXPECT_FALSE(driver.Find("Pause")->ActiveSelf()) << "the overlay hides again";
    return out;
}

TEST(PauseMenuTest, APausedRunStandsStillAndGoesOnExactlyWhereItStood) {
    const Played plain = Play({});
    // A moment of the run with missiles out and an explosion playing: its routine must wait
    // through the pause too.
    long busy = -1;
    for (const auto& [frame, s] : plain.byGameFrame) {
        auto later = plain.byGameFrame.find(frame + 30);
        if (frame >= 6 * 60 && s["state"] == "run" && s["explosionsActive"] > 0 &&
            !s["missiles"].empty() && later != plain.byGameFrame.end() &&
            later->second["state"] == "run") {
            busy = frame;
            break;
        }
    }
    ASSERT_GT(busy, 0) << "no moment with an explosion in this flight; pick another seed";

    // Lost focus at 5 s, resumed by a click 3 s later; Esc at the busy moment, P 4 s later;
    // P half a second of game time after that, Esc 1 s later.
    const std::vector<Pause> pauses = {
        {300, 180, nullptr, "Resume"}, {busy, 240, "Escape", "P"}, {busy + 30, 60, "P", "Escape"}};
    const Played paused = Play(pauses);

    ASSERT_EQ(paused.whilePaused.size(), pauses.size());
    for (size_t i = 0; i < pauses.size(); ++i) {
        const auto& frames = paused.whilePaused[i];
        EXPECT_EQ(static_cast<long>(frames.size()), pauses[i].length) << "pause " << i;
        // It holds the frame in which it was asked for: the game frames before it are played.
        EXPECT_EQ(paused.pausedAfter[i], pauses[i].at - 1) << "pause " << i;
        for (const nlohmann::json& s : frames) ASSERT_EQ(s, frames.front()) << "pause " << i;
        EXPECT_EQ(frames.front()["state"], "run");
    }
    // Game frame by game frame the two runs are the same: score, missiles, explosions, plane.
    ASSERT_EQ(plain.byGameFrame.size(), paused.byGameFrame.size());
    for (const auto& [frame, snapshot] : plain.byGameFrame)
        ASSERT_EQ(paused.byGameFrame.at(frame), snapshot) << "at game frame " << frame;
    // The pause at the busy moment held a playing explosion, and the counts of explosions
    // out above matched through its end 4.5 s of game time later.
    EXPECT_GT(paused.whilePaused[1].front()["explosionsActive"], 0);
}

TEST(PauseMenuTest, OnlyARunPausesAndInputWhilePausedReachesTheOverlayOnly) {
    TestDriver driver;
    driver.LoadScene("scenes/game.json");
    driver.Step(kDt);
    GameObject* control = driver.Find("Canvas/Run/Pause");

    // In the menu nothing pauses.
    driver.input().FocusChanged(false);
    driver.Key("P", true);
    driver.Step(kDt);
    EXPECT_FALSE(driver.engine().Paused());
    driver.input().FocusChanged(true);
    driver.Key("P", false);

    driver.Click("Play");
    driver.Step(kDt);
    driver.Step(kDt);
    EXPECT_TRUE(control->ActiveInHierarchy()) << "the HUD's pause control shows in a run";
    driver.Click("Canvas/Run/Pause");
    driver.Step(kDt);
    ASSERT_TRUE(driver.engine().Paused());

    // Steering keys and a press on the joystick while paused steer nothing afterwards.
    driver.Key("Left", true);
    driver.Stick(1, 0);
    driver.Step(kDt);
    EXPECT_FALSE(driver.input().PointerHeld());
    EXPECT_EQ(driver.input().Axis(true), 0);
    driver.Click("Resume");
    driver.Step(kDt);
    EXPECT_FALSE(driver.engine().Paused());
    EXPECT_FALSE(driver.input().PointerHeld());

    // At game over the control goes, and nothing pauses.
    P_GuiManager::instance->GameOver();
    GameManager::instance->isGameOver = true;
    driver.Step(kDt);
    EXPECT_FALSE(control->ActiveInHierarchy());
    driver.input().FocusChanged(false);
    driver.Step(kDt);
    EXPECT_FALSE(driver.engine().Paused());
}

TEST(PauseMenuTest, HomeFromThePauseGoesBackToTheMenuUnpaused) {
    TestDriver driver;
    driver.LoadScene("scenes/game.json");
    driver.Step(kDt);
    driver.Click("Play");
    driver.StepSeconds(1);
    driver.input().FocusChanged(false);
    driver.Step(kDt);
    ASSERT_TRUE(driver.engine().Paused());
    const int loads = driver.engine().SceneLoads();
    driver.Click("Pause/Panel/Home");
    driver.Step(kDt);
    EXPECT_EQ(driver.engine().SceneLoads(), loads + 1);
    EXPECT_FALSE(driver.engine().Paused());
    driver.Step(kDt);
    EXPECT_FALSE(P_GuiManager::instance->GameStarted());
    EXPECT_TRUE(driver.Find("Canvas/Menu")->ActiveInHierarchy());
    EXPECT_FALSE(driver.Find("Pause")->ActiveSelf());
}

// A message showing when the run pauses (a save that failed, say) leaves the screen for the
// pause, which no frame of the game passes to let it fade, and comes back for the rest of its
// time when the run goes on. Paused by P and resumed by the button, or by focus and Esc.
TEST(PauseMenuTest, AMessageShowingAtThePauseWaitsOffScreenUntilTheRunGoesOn) {
    for (bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus lost, Esc" : "P, Resume");
        TestDriver driver;
        driver.LoadScene("scenes/game.json");
        driver.Step(kDt);
        driver.Click("Play");
        driver.StepSeconds(1);
        Toast::Show("Your progress can't be saved", 2);
        driver.StepSeconds(0.5);
        if (byFocus) {
            driver.input().FocusChanged(false);
        } else {
            driver.Key("P", true);
            driver.Step(kDt);
            driver.Key("P", false);
        }
        driver.Step(kDt, 300);  // 5 s of frames; no game time passes
        ASSERT_TRUE(driver.engine().Paused());
        ASSERT_NE(Toast::Current(), nullptr);
        EXPECT_EQ(Toast::Current()->Showing(), "") << "off the pause screen";
        if (byFocus) {
            driver.input().FocusChanged(true);
            driver.Key("Escape", true);
            driver.Step(kDt);
            driver.Key("Escape", false);
        } else {
            driver.Click("Pause/Panel/Resume");
        }
        driver.Step(kDt);
        ASSERT_FALSE(driver.engine().Paused());
        EXPECT_EQ(Toast::Current()->Showing(), "Your progress can't be saved")
            << "back once the game goes on";
        driver.StepSeconds(1.6);
        EXPECT_EQ(Toast::Current()->Showing(), "") << "for the 1.5 s it had left";
    }
}

// The loudest sample that leaves the mixer while it is set.
struct LoudestOut {
    std::atomic<float> peak{0};
    LoudestOut() { Mix_SetPostMix(&LoudestOut::Read, this); }
    ~LoudestOut() { Mix_SetPostMix(nullptr, nullptr); }
    static void Read(void* self, Uint8* stream, int bytes) {
        auto* out = static_cast<LoudestOut*>(self);
        float peak = out->peak;
        for (int i = 0; i < bytes / 4; ++i)
            peak = std::max(peak, std::fabs(reinterpret_cast<float*>(stream)[i]));
        out->peak = peak;
    }
};

// On a sound device (a silent one): a lost focus pauses in silence, the run's own sounds held
// (the plane's engine peaks at 0.19); pressing the pause control clicks as every button does
// (a click peaks at 0.50), over the same held sounds.
TEST(PauseMenuTest, ThePauseControlClicksWhileTheRunsSoundsAreHeld) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        TestDriver driver;
        SdlAudioDevice device(SdlAudioDevice::Mode::Play);
        AudioSystem mixer(device);
        ASSERT_TRUE(mixer.DeviceOpen());
        struct Added {
            Engine& engine;
            AudioSystem& system;
            ~Added() { engine.RemoveSystem(&system); }
        } added{driver.engine(), mixer};
        driver.engine().AddSystem(&mixer);
        driver.LoadScene("scenes/game.json");
        driver.Step(kDt);
        driver.Click("Play");
        driver.StepSeconds(1);
        SDL_Delay(150);  // the Play button's click is over
        {
            LoudestOut running;
            SDL_Delay(100);
            EXPECT_GT(running.peak, 0.1f) << "the plane's engine sounds";
            EXPECT_LT(running.peak, 0.3f);
        }

        driver.input().FocusChanged(false);
        driver.Step(kDt);
        ASSERT_TRUE(driver.engine().Paused());
        SDL_Delay(60);  // what the mixer made before the pause has left
        {
            LoudestOut paused;
            SDL_Delay(200);
            EXPECT_EQ(paused.peak, 0.f) << "a lost focus pauses in silence";
        }
        driver.input().FocusChanged(true);
        driver.Click("Resume");
        driver.StepSeconds(0.5f);
        SDL_Delay(150);

        LoudestOut pressed;  // from just before the press
        driver.Click("Canvas/Run/Pause");
        driver.Step(kDt);
        ASSERT_TRUE(driver.engine().Paused());
        SDL_Delay(250);
        EXPECT_GT(pressed.peak, 0.4f) << "the pause control's click is heard";
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
