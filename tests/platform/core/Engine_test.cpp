// The frame loop: the order of one frame, fixed physics steps, timed calls and routines.
#include <sstream>

#include "platform/core/CoreTest.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {
// Stream output keeps six significant digits and drops trailing zeros. Time summed from 0.3 s
// frames therefore prints as "1.2", without the rounding error of the sum, and can be compared as
// text.
std::string TimeText(double t) {
    std::ostringstream s;
    s << t;
    return s.str();
}

Routine WaitSecondsThenEndOfFrame(Recorder* r) {
    r->Record("Routine");
    // Even a wait of zero seconds suspends. Started from a Start hook, the routine resumes later
    // in the same frame, after the frame hooks and the timed calls.
    co_await WaitForSeconds(0);
    r->Record("AfterSeconds");
    // Resumes after Render and before Present, as the expected list of the phase test shows.
    co_await WaitForEndOfFrame();
    r->Record("AfterEndOfFrame");
}

// The coroutine keeps a copy of the pointer, not of the Recorder. It may only be resumed while
// that component lives, so the engine has to drop the routine when the object is destroyed.
Routine SleepThenLog(Recorder* r, float seconds) {
    r->Record("Sleep");
    co_await WaitForSeconds(seconds);
    r->Record("Woke@" + TimeText(Time::time()));
}

// What a pooled effect does: wait, then put its own object away, still running.
Routine WaitThenSwitchOwnObjectOff(Recorder* r, float seconds) {
    co_await WaitForSeconds(seconds);
    // Deactivation ends the component's routines, this one included, but it cannot cut off code
    // that is running now. The body goes on to its next co_await and is never resumed from there,
    // so "Never" must not appear in the log.
    r->gameObject().SetActive(false);
    r->Record("StillRunning");
    co_await WaitForEndOfFrame();
    r->Record("Never");
}

Routine Throws(Recorder* r) {
    // The wait moves the failure out of StartRoutine and into the frame loop, which is where it
    // has to be caught and logged.
    co_await WaitForSeconds(0.1f);
    r->count = r->gameObject().Child(5)->ChildCount();  // out of range
}

const char* kOne = R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})";
}  // namespace

class FrameLoop : public CoreTest {};

// Hooks, timed calls, routines and engine phases all write to the one Recorder log, so a single
// list pins down how they interleave within a frame.
TEST_F(FrameLoop, OneFrameRunsItsPhasesInOrder) {
    PhaseRecorder phases;
    driver->engine().AddSystem(&phases);
    // Set before Load, because A's Enable hook already runs during loading and schedules the timed
    // call from there.
    Recorder::onHook = [this](Recorder& r, const std::string& hook) {
        if (r.Label() != "A") return;
        if (hook == "Enable") r.Invoke("Tick", 0.02f);
        if (hook == "Start") r.StartRoutine(WaitSecondsThenEndOfFrame(&r));
        // Destroy takes effect in two stages. Doomed gets no Frame hook in this very pass, but its
        // Disable and release come only after the timed calls and waiting routines, just before
        // Render.
        if (hook == "Frame") driver->scene().Destroy(driver->Find("Doomed"));
    };
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                         {"name": "Doomed", "components": [{"type": "Recorder"}]}]})");
    Recorder::Take();

    driver->Step(0.04f);
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("Input", "A.Start", "A.Routine", "Doomed.Start", "A.Physics",
                            "Doomed.Physics", "Step", "A.Physics", "Doomed.Physics", "Step",
                            "A.Frame", "A.Tick@0.04", "A.AfterSeconds", "Doomed.Disable",
                            "Doomed.Freed", "Render", "A.AfterEndOfFrame", "Present"));
    // The engine was given the address of a local, while the driver lives on until the fixture is
    // destroyed, so the system must be taken out before the test returns. The check above uses
    // EXPECT, so a mismatch still gets here.
    driver->engine().RemoveSystem(&phases);
}

// A hook that fails is logged with its component and object; the rest of its pass still
// runs, in order, and the failing component's hooks run again the next frame.
TEST_F(FrameLoop, AFailingHookIsLoggedAndThePassGoesOn) {
    Recorder::onHook = [](Recorder& r, const std::string& hook) {
        // The Recorder logs its entry before it calls this function, so B's entries appear in the
        // expected list although its hooks throw.
        if (r.Label() == "B" && (hook == "Physics" || hook == "Frame"))
            throw std::runtime_error("broken " + hook);
    };
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                         {"name": "B", "components": [{"type": "Recorder"}]},
                         {"name": "C", "components": [{"type": "Recorder"}]}]})");
    driver->Step(0.02f);
    Recorder::Take();
    for (int frame = 0; frame < 2; ++frame) {
        driver->Step(0.02f);
        EXPECT_THAT(Recorder::Take(), ElementsAre("A.Physics", "B.Physics", "C.Physics", "A.Frame",
                                                  "B.Frame", "C.Frame"));
    }
    // Three, because the engine's log is not emptied by Recorder::Take: one failure from the step
    // before the loop and two from the loop.
    EXPECT_EQ(Log::Count("error: Recorder.OnPhysicsStep on 'B': broken Physics"), 3);
    EXPECT_EQ(Log::Count("error: Recorder.OnFrame on 'B': broken Frame"), 3);
}

// Physics steps of 0.02 s run as often as the time gathered so far allows, frame times unclamped.
TEST_F(FrameLoop, PhysicsStepsFollowTheAccumulatedTime) {
    struct Case {
        float dt;
        std::vector<int> stepsPerFrame;
    };
    // With 0.05 s the first frame takes two steps and leaves 0.01, so the second has 0.06 and
    // takes three. At 1/60 s the first frame falls short of 0.02 and takes none; by the sixth, 0.1
    // s has gathered, which makes five steps in all. The 2.5 s frame takes all 125 steps at once.
    const Case cases[] = {
        {0.02f, {1, 1, 1}},    {0.05f, {2, 3, 2, 3}},
        {0.01f, {0, 1, 0, 1}}, {1.0f / 60, {0, 1, 1, 1, 1, 1}},
        {2.5f, {125}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that time left over from one frame length cannot add a
        // step to the next case.
        Restart();
        TestDriver& local = *driver;
        std::vector<float> physicsDt, frameDt;
        Recorder::onHook = [&](Recorder&, const std::string& hook) {
            // The same call gives the fixed 0.02 inside a physics step and the length of the whole
            // frame inside a frame hook.
            if (hook == "Physics") physicsDt.push_back(Time::deltaTime());
            if (hook == "Frame") frameDt.push_back(Time::deltaTime());
        };
        local.LoadSceneText(kOne);
        std::vector<int> steps;
        for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            // Emptied before each frame so its size is that frame's step count. frameDt is left to
            // grow, so the last check also proves exactly one frame pass per Step.
            physicsDt.clear();
            local.Step(c.dt);
            steps.push_back(static_cast<int>(physicsDt.size()));
            for (float d : physicsDt) EXPECT_FLOAT_EQ(d, 0.02f);
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << "dt " << c.dt;
        EXPECT_EQ(frameDt, std::vector<float>(c.stepsPerFrame.size(), c.dt)) << "dt " << c.dt;
    }
}

class TimedCalls : public CoreTest {};

TEST_F(TimedCalls, FireWhenDueWhileTheObjectLives) {
    struct Case {
        const char* name;
        bool repeating;
        float delay, interval;
        float dt;
        double switchOffAt, destroyAt;  // < 0: never
        std::vector<std::string> fired;
    };
    // Calls belong to the object's life, not to its active state: switched off at 1, it still
    // ticks at 2, 6, 10 and 14, whereas destruction at 7 cancels the call due at 10. In the long
    // frame the clock already stands at the frame's end, so the calls due at 0.5, 1.5, 2.5, 3.5
    // and 4.5 all report 5.
    const Case cases[] = {
        {"once", false, 1.5f, 0, 0.25f, -1, -1, {"A.Tick@1.5"}},
        {"repeating",
         true,
         2,
         4,
         0.25f,
         -1,
         -1,
         {"A.Tick@2", "A.Tick@6", "A.Tick@10", "A.Tick@14"}},
        {"while inactive",
         true,
         2,
         4,
         0.25f,
         1,
         -1,
         {"A.Tick@2", "A.Tick@6", "A.Tick@10", "A.Tick@14"}},
        {"until destroyed", true, 2, 4, 0.25f, -1, 7, {"A.Tick@2", "A.Tick@6"}},
        {"once, destroyed first", false, 3, 0, 0.25f, -1, 2, {}},
        {"each due time of a long frame",
         true,
         0.5f,
         1,
         5,
         -1,
         -1,
         {"A.Tick@5", "A.Tick@5", "A.Tick@5", "A.Tick@5", "A.Tick@5",       // 0.5 .. 4.5
          "A.Tick@10", "A.Tick@10", "A.Tick@10", "A.Tick@10", "A.Tick@10",  // 5.5 .. 9.5
          "A.Tick@15", "A.Tick@15", "A.Tick@15", "A.Tick@15", "A.Tick@15"}},
    };
    for (const Case& c : cases) {
        Restart();
        TestDriver& local = *driver;
        Recorder::onHook = [&](Recorder& r, const std::string& hook) {
            // Enable runs while the scene loads, at time 0, so the delays are also absolute times.
            // It runs only once per case, as no case switches the object on again.
            if (hook != "Enable") return;
            if (c.repeating) {
                r.InvokeRepeating("Tick", c.delay, c.interval);
            } else {
                r.Invoke("Tick", c.delay);
            }
        };
        local.LoadSceneText(kOne);
        // Both settings are stepped as durations from wherever the clock stands. They equal
        // absolute times only because no case sets both.
        if (c.switchOffAt >= 0) {
            local.StepSeconds(c.switchOffAt, c.dt);
            local.Find("A")->SetActive(false);
        }
        if (c.destroyAt >= 0) {
            local.StepSeconds(c.destroyAt, c.dt);
            local.scene().Destroy(local.Find("A"));
        }
        // Runs out the rest of the 15 s, whatever was stepped above, so the expected lists share
        // one end time.
        local.StepSeconds(15.0 - Time::time(), c.dt);
        EXPECT_EQ(Containing(Recorder::Take(), "A.Tick"), c.fired) << c.name;
    }
}

TEST_F(TimedCalls, UnknownMethodIsLoggedAndNothingFires) {
    Load(kOne);
    Rec("A")->Invoke("Nope", 0.5f);
    Rec("A")->InvokeRepeating("Nope", 0.5f, 1);
    driver->StepSeconds(2, 0.25f);
    // One error for each request. The repeating call would have been due twice in these 2 s, at
    // 0.5 and 1.5, so an error per due time would give three.
    EXPECT_EQ(Log::Count("error: timed call to unknown method 'Nope' on Recorder"), 2);
    EXPECT_THAT(Containing(Recorder::Take(), "Tick"), IsEmpty());
}

// A timed call that schedules another with no delay does not spin within one frame.
TEST_F(TimedCalls, CallMadeByATimedCallWaitsForTheNextFrame) {
    Recorder::onHook = [](Recorder& r, const std::string& hook) {
        // The hook text carries the time after "Tick", so only its beginning is compared. Each
        // tick asks for another with no delay, which would never end if new calls were served in
        // the same frame.
        if (hook.rfind("Tick", 0) == 0) r.Invoke("Tick", 0);
    };
    Load(kOne);
    Rec("A")->Invoke("Tick", 0);
    driver->Step(0.25f, 3);
    EXPECT_THAT(Containing(Recorder::Take(), ".Tick"),
                ElementsAre("A.Tick@0.25", "A.Tick@0.5", "A.Tick@0.75"));
}

class Routines : public CoreTest {};

TEST_F(Routines, WaitSecondsResumesInTheFirstFrameThatReachesTheMoment) {
    struct Case {
        float dt;
        const char* woke;
    };
    // At 0.3 s the fourth frame is the first to reach 1, at 1.2, since the third ends at 0.9. A
    // 2.5 s frame jumps far past the moment and still wakes the routine in that frame.
    for (const Case& c :
         {Case{0.25f, "A.Woke@1"}, Case{0.3f, "A.Woke@1.2"}, Case{2.5f, "A.Woke@2.5"}}) {
        Restart();
        TestDriver& local = *driver;
        local.LoadSceneText(kOne);
        Recorder* a = local.Get<Recorder>("A");
        Recorder::Take();
        a->StartRoutine(SleepThenLog(a, 1));
        // It runs at once up to its first wait.
        EXPECT_THAT(Recorder::Take(), ElementsAre("A.Sleep"));
        std::vector<std::string> woke;
        // Ten frames go well beyond the wake-up in each case, so a routine that resumed twice
        // would show as an extra entry.
        for (int frame = 0; frame < 10; ++frame) {
            local.Step(c.dt);
            for (auto& e : Recorder::Take())
                if (e.rfind("A.Woke", 0) == 0) woke.push_back(e);
        }
        EXPECT_THAT(woke, ElementsAre(c.woke)) << "dt " << c.dt;
    }
}

TEST_F(Routines, DeactivationStopsARoutineForGood) {
    Load(kOne);
    Recorder* a = Rec("A");
    a->StartRoutine(SleepThenLog(a, 1));
    driver->StepSeconds(0.5, 0.25f);
    driver->Find("A")->SetActive(false);
    // The clock is now at 0.75 and the object is back on before the routine's moment at 1. A
    // routine that was merely paused would still wake in the steps that follow.
    driver->StepSeconds(0.25, 0.25f);
    driver->Find("A")->SetActive(true);
    driver->StepSeconds(3, 0.25f);
    EXPECT_THAT(Only(Recorder::Take(), "Woke@1"), IsEmpty());

    // Destruction ends one too.
    a->StartRoutine(SleepThenLog(a, 0.5f));
    // From the next step on the component may be freed, so neither the test nor the sleeping
    // routine may use the pointer again.
    driver->scene().Destroy(driver->Find("A"));
    driver->StepSeconds(2, 0.25f);
    for (auto& e : Recorder::Take()) EXPECT_EQ(e.find("Woke"), std::string::npos) << e;
}

TEST_F(Routines, RoutineThatSwitchesItsOwnObjectOffEndsAtItsNextWait) {
    Load(kOne);
    Recorder* a = Rec("A");
    a->StartRoutine(WaitThenSwitchOwnObjectOff(a, 1));
    // Due at 2, but the first routine switches the object off at 1. That ends this one in
    // mid-wait, so no Woke entry is expected.
    a->StartRoutine(SleepThenLog(a, 2));  // a second routine of the same component
    Recorder::Take();
    driver->StepSeconds(4, 0.25f);
    EXPECT_THAT(WithoutPasses(Recorder::Take()),
                ElementsAre("A.Start", "A.Disable", "A.StillRunning"));

    // Reused like a pooled object: switched on again, a new routine runs normally.
    driver->Find("A")->SetActive(true);
    a->StartRoutine(WaitThenSwitchOwnObjectOff(a, 0.5f));
    driver->StepSeconds(2, 0.25f);
    // No second Start, and nothing left from the first round resumes. The pointer could be reused
    // because deactivation keeps the component.
    EXPECT_THAT(WithoutPasses(Recorder::Take()),
                ElementsAre("A.Enable", "A.Disable", "A.StillRunning"));
}

TEST_F(Routines, FailureIsLoggedAndInactiveObjectsStartNone) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                         {"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]})");
    Recorder* a = Rec("A");
    a->StartRoutine(Throws(a));
    Recorder* off = Rec("Off");
    // A routine normally runs up to its first wait inside this call, which would log "Sleep" even
    // with a delay of zero. The missing entry shows that the body was not entered at all.
    off->StartRoutine(SleepThenLog(off, 0));
    driver->StepSeconds(1, 0.25f);
    EXPECT_THAT(Log::Lines(),
                Contains(::testing::StartsWith("error: routine of Recorder on 'A': ")));
    EXPECT_THAT(Only(Recorder::Take(), "Sleep"), IsEmpty());
}
