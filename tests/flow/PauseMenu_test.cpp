// Pausing a run of the whole game, headless: a lost focus, Esc and P pause; Resume, Esc and
// P go on; while paused nothing of the run moves, and afterwards the run goes on exactly as
// the same run without the pause.

#include "flow/PauseMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "flow/P_GuiManager.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "progress/GameManager.h"
#include "support/TestDriver.h"
#include "threats/EnemyController.h"

namespace {

constexpr float kDt = 1.0f / 60;
// Seed and flight chosen so that at 12 s the run is on and a burnt-out missile's explosion
// is playing: its routine must wait through the pause too.
constexpr uint32_t kSeed = 2;

// One pause: it begins at `at` seconds of game time (pressing `key`, or losing the focus
// when `key` is empty) and ends `length` seconds later by `resume` (a key or a click).
struct Pause {
    double at;
    double length;
    const char* key;
    const char* resume;
};

InputCommand Command(double time, InputCommand::Verb verb) {
    InputCommand c;
    c.time = time;
    c.verb = verb;
    c.where = "test";
    return c;
}

// The program's moment of game time `t`: later by every pause begun before it.
double ProgramTime(double t, const std::vector<Pause>& pauses) {
    double shift = 0;
    for (const Pause& p : pauses)
        if (t >= p.at) shift += p.length;
    return t + shift;
}

// Play, then circle with the stick; the hand lets go shortly before each pause and takes the
// stick again after it, so that the held stick is the same in a run with and without pauses.
std::vector<InputCommand> Flight(const std::vector<Pause>& pauses) {
    std::vector<InputCommand> out;
    InputCommand play = Command(0.3, InputCommand::Verb::Click);
    play.name = "Play";
    out.push_back(play);
    for (double t = 0.5; t < 24; t += 0.1) {
        bool nearPause = false;
        for (double at : {5.0, 12.0, 12.5}) nearPause |= t > at - 0.25 && t < at + 0.15;
        InputCommand c = Command(ProgramTime(t, pauses), nearPause ? InputCommand::Verb::Release
                                                                   : InputCommand::Verb::Stick);
        c.x = static_cast<float>(std::cos(t * 1.3));
        c.y = static_cast<float>(std::sin(t * 1.3));
        out.push_back(c);
    }
    for (const Pause& p : pauses) {
        auto press = [&](double at, const char* what) {
            if (!what) {
                out.push_back(Command(at, InputCommand::Verb::Focus));
                out.back().down = false;
                return;
            }
            if (std::string(what) == "Resume") {
                out.push_back(Command(at, InputCommand::Verb::Click));
                out.back().name = what;
                return;
            }
            out.push_back(Command(at, InputCommand::Verb::Key));
            out.back().name = what;
            out.push_back(Command(at + kDt, InputCommand::Verb::Key));
            out.back().name = what;
            out.back().down = false;
        };
        const double start = ProgramTime(p.at, pauses) - p.length;
        press(start, p.key);
        // Coming back to the window does not resume by itself.
        if (!p.key) {
            out.push_back(Command(start + p.length / 2, InputCommand::Verb::Focus));
            out.back().down = true;
        }
        press(start + p.length, p.resume);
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
    std::vector<double> pausedAtGameTime;
};

Played Play(const std::vector<Pause>& pauses, double programSeconds) {
    TestDriver::Options options;
    options.seed = kSeed;
    TestDriver driver(options);
    for (InputCommand& c : Flight(pauses)) driver.input().Queue(c);
    driver.LoadScene("scenes/game.json");
    const nlohmann::json start = Snapshot(driver);
    Played out;
    long gameFrames = 0;
    bool wasPaused = false;
    while (Time::programTime() + 1e-9 < programSeconds) {
        driver.Step(kDt);
        const bool paused = driver.engine().Paused();
        if (paused) {
            if (!wasPaused) {
                out.whilePaused.emplace_back();
                out.pausedAtGameTime.push_back(Time::time());
                EXPECT_TRUE(driver.Find("Pause")->ActiveSelf()) << "the overlay shows";
            }
            out.whilePaused.back().push_back(Since(start, Snapshot(driver)));
        } else if (++gameFrames % 30 == 0) {
            out.byGameFrame[gameFrames] = Since(start, Snapshot(driver));
        }
        wasPaused = paused;
    }
    EXPECT_FALSE(driver.engine().Paused());
    EXPECT_FALSE(driver.Find("Pause")->ActiveSelf()) << "the overlay hides again";
    return out;
}

TEST(PauseMenuTest, APausedRunStandsStillAndGoesOnExactlyWhereItStood) {
    const Played plain = Play({}, 20);
    // Lost focus at 5 s, resumed by a click after 3 s; Esc at 12 s, P after 4 s; P at 12.5 s
    // (game time), Esc after 1 s.
    const std::vector<Pause> pauses = {
        {5, 3, nullptr, "Resume"}, {12, 4, "Escape", "P"}, {12.5, 1, "P", "Escape"}};
    const Played paused = Play(pauses, 28);

    ASSERT_EQ(paused.whilePaused.size(), pauses.size());
    for (size_t i = 0; i < pauses.size(); ++i) {
        const auto& frames = paused.whilePaused[i];
        // A whole pause of program time passes, minus the frame that resumes.
        EXPECT_NEAR(static_cast<double>(frames.size()) * kDt, pauses[i].length, 2 * kDt);
        EXPECT_NEAR(paused.pausedAtGameTime[i], pauses[i].at, 2 * kDt);
        for (const nlohmann::json& s : frames) ASSERT_EQ(s, frames.front()) << "pause " << i;
        EXPECT_EQ(frames.front()["state"], "run");
    }
    // What the pause at 12 s held: the score clock, the missiles and a playing explosion.
    const nlohmann::json& held = paused.whilePaused[1].front();
    EXPECT_GT(held["currentScore"].get<int>(), 10);
    EXPECT_FALSE(held["missiles"].empty());
    EXPECT_GT(held["explosionsActive"].get<int>(), 0);

    // Game frame by game frame the two runs are the same, through the explosion's end.
    ASSERT_EQ(plain.byGameFrame.size(), paused.byGameFrame.size());
    for (const auto& [frame, snapshot] : plain.byGameFrame)
        ASSERT_EQ(paused.byGameFrame.at(frame), snapshot) << "at game frame " << frame;
    // Among them, the frame where the explosion held at 12 s had run its course.
    bool ended = false;
    for (const auto& [frame, snapshot] : plain.byGameFrame)
        ended |= frame > 12 * 60 && snapshot["explosionsActive"] < held["explosionsActive"];
    EXPECT_TRUE(ended);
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

}  // namespace
