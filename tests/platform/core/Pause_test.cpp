// Pausing the engine: a paused frame only reads input, draws and presents; game time stands
// still while the program's time goes on; a pause asked for while input is read holds that
// very frame; whatever waits on game time comes due as late as the pause was long.

#include "platform/core/CoreTest.h"
#include "platform/core/Time.h"

using ::testing::ElementsAre;

namespace {

Routine SleepThenLog(Recorder* r, float seconds) {
    co_await WaitForSeconds(seconds);
    r->Record("Woke");
}

// Pauses or resumes the engine in the input phase of chosen frames, and logs what systems
// hear of it.
class PauseAt : public PhaseRecorder {
public:
    std::map<long, bool> at;  // frame -> paused
    void Input() override {
        PhaseRecorder::Input();
        if (auto it = at.find(Time::frameCount()); it != at.end())
            Engine::Current().SetPaused(it->second);
    }
    void PausedChanged(bool paused) override {
        Recorder::Log().push_back(paused ? "Paused" : "Resumed");
    }
};

const char* kOne = R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})";
}  // namespace

class Pause : public CoreTest {};

TEST_F(Pause, APausedFrameOnlyReadsInputDrawsAndPresents) {
    PauseAt phases;
    phases.at = {{2, true}, {5, false}};
    driver->engine().AddSystem(&phases);
    Recorder::onHook = [](Recorder& r, const std::string& hook) {
        if (hook == "Start") {
            r.Invoke("Tick", 0.04f);
            r.StartRoutine(SleepThenLog(&r, 0.04f));
        }
    };
    Load(kOne);
    Recorder::Take();

    std::vector<double> gameTimes, programTimes;
    for (int i = 0; i < 6; ++i) {
        driver->Step(0.02f);
        gameTimes.push_back(Time::time());
        programTimes.push_back(Time::programTime());
    }
    // Paused in frame 2's input, resumed in frame 5's: frames 2 to 4 play nothing.
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("Input", "A.Start", "A.Physics", "Step", "A.Frame", "Render",
                            "Present",                               // frame 1
                            "Input", "Paused", "Render", "Present",  // frame 2
                            "Input", "Render", "Present",            // frame 3
                            "Input", "Render", "Present",            // frame 4
                            "Input", "Resumed", "A.Physics", "Step", "A.Frame", "Render",
                            "Present",  // frame 5
                            "Input", "A.Physics", "Step", "A.Frame", "A.Tick@0.06", "A.Woke",
                            "Render", "Present"));  // frame 6
    const std::vector<double> expectedGame = {0.02, 0.02, 0.02, 0.02, 0.04, 0.06};
    for (size_t i = 0; i < gameTimes.size(); ++i) {
        EXPECT_NEAR(gameTimes[i], expectedGame[i], 1e-6) << "frame " << i + 1;
        EXPECT_NEAR(programTimes[i], 0.02 * static_cast<double>(i + 1), 1e-6) << "frame " << i + 1;
    }
    driver->engine().RemoveSystem(&phases);
}

TEST_F(Pause, AReloadEndsThePause) {
    PauseAt phases;
    driver->engine().AddSystem(&phases);
    Load(kOne);
    driver->engine().SetPaused(true);
    driver->engine().RequestReload();
    driver->Step(0.02f);
    EXPECT_FALSE(driver->engine().Paused());
    EXPECT_THAT(Containing(Recorder::Take(), "ed"), ElementsAre("Paused", "Resumed", "A.Freed"));
    driver->engine().RemoveSystem(&phases);
}
