// When the engine runs each component hook: at scene load, at clone, at activation.
#include "platform/core/CoreTest.h"
#include "platform/core/Time.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// A carries two Recorders, told apart by the label A2, and only the first sets "subscribe", which
// is why a load logs "A.Loaded" and no other Loaded entry. B is nested under A but ahead of C, so
// the expected lists show a parent's components first, then its children, then the next root
// object. Off is silent until a test switches it on.
const char* kLoadScene = R"({
  "objects": [
    {"name": "A", "components": [{"type": "Recorder", "subscribe": true},
                                 {"type": "Recorder", "label": "A2"}],
     "children": [{"name": "B", "components": [{"type": "Recorder"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Recorder"}]},
    {"name": "C", "components": [{"type": "Recorder"}]}
  ]})";
}  // namespace

class HookOrder : public CoreTest {};

TEST_F(HookOrder, SceneLoadCreatesAndEnablesInFileOrderThenNotifiesThenStartsBeforeSteps) {
    Load(kLoadScene);
    // Create and Enable run as a pair for each component, not as two passes over the scene. Loaded
    // follows only when the last object, C, is enabled.
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("A.Create", "A.Enable", "A2.Create", "A2.Enable", "B.Create",
                            "B.Enable", "C.Create", "C.Enable", "A.Loaded"));

    // 0.02 s is exactly one physics step, so each pass shows up once. All starts finish before the
    // first Physics entry, and all Physics entries come before the first Frame entry.
    driver->Step(0.02f);
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("A.Start", "A2.Start", "B.Start", "C.Start", "A.Physics", "A2.Physics",
                            "B.Physics", "C.Physics", "A.Frame", "A2.Frame", "B.Frame", "C.Frame"));

    // Starts run once; later frames only step and frame.
    driver->Step(0.02f);
    EXPECT_THAT(Only(Recorder::Take(), "Start"), IsEmpty());
}

// Follows Off through on, off and on again. Create belongs to the first activation alone, while
// Enable and Disable follow each switch.
TEST_F(HookOrder, InactiveObjectIsCreatedAtFirstActivationAndDisabledAtEveryDeactivation) {
    Load(kLoadScene);
    driver->Step(0.02f);
    // Take also empties the log, so the entries of loading and of the first frame do not leak into
    // the next expectation.
    Recorder::Take();
    GameObject* off = driver->Find("Off");

    off->SetActive(true);
    // Both hooks have run by the time SetActive returns, with no Step in between. Start is still
    // owed and comes with the next frame.
    EXPECT_THAT(Recorder::Take(), ElementsAre("Off.Create", "Off.Enable"));
    driver->Step(0.02f);
    // Off joins the passes at its place in the scene, between B and C, and not at the end in order
    // of activation.
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("Off.Start", "A.Physics", "A2.Physics", "B.Physics", "Off.Physics",
                            "C.Physics", "A.Frame", "A2.Frame", "B.Frame", "Off.Frame", "C.Frame"));

    off->SetActive(false);
    EXPECT_THAT(Recorder::Take(), ElementsAre("Off.Disable"));
    driver->Step(0.02f);
    EXPECT_THAT(Only(Recorder::Take(), "Frame"),
                ElementsAre("A.Frame", "A2.Frame", "B.Frame", "C.Frame"));
    off->SetActive(true);
    // No second Create: the component made at the first activation is kept while the object is
    // off.
    EXPECT_THAT(Recorder::Take(), ElementsAre("Off.Enable"));
}

TEST_F(HookOrder, DeactivatingAParentDisablesActiveDescendantsOnly) {
    Load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder"}], "children": [
        {"name": "On", "components": [{"type": "Recorder"}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]}]})");
    Recorder::Take();
    driver->Find("P")->SetActive(false);
    // The child Off is missing here because it was never enabled, so there is nothing to disable.
    EXPECT_THAT(Recorder::Take(), ElementsAre("P.Disable", "On.Disable"));
    // Switching the parent off leaves the child's own flag alone. ActiveSelf stays true while
    // ActiveInHierarchy turns false, and that kept flag is what brings On back with its parent.
    EXPECT_FALSE(driver->Find("P/On")->ActiveInHierarchy());
    EXPECT_TRUE(driver->Find("P/On")->ActiveSelf());

    // The child that was off stays off (and uncreated) when the parent comes back.
    driver->Find("P")->SetActive(true);
    EXPECT_THAT(Recorder::Take(), ElementsAre("P.Enable", "On.Enable"));
}

TEST_F(HookOrder, CloneRunsCreateAndEnableInsideTheCallWhenActive) {
    Load(R"({"templates": [{"name": "Ship", "components": [{"type": "Recorder"}]},
                           {"name": "Parked", "active": false,
                            "components": [{"type": "Recorder"}]}],
             "objects": []})");
    EXPECT_THAT(Recorder::Take(), IsEmpty());  // templates get no hooks

    // The two markers written by hand bracket the call. Hooks logged between them must have run
    // inside Instantiate, not in a later frame.
    Recorder::Log().push_back("before");
    GameObject* ship = driver->scene().Instantiate(*driver->scene().Template("Ship"));
    Recorder::Log().push_back("after");
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("before", "Ship(Clone).Create", "Ship(Clone).Enable", "after"));
    EXPECT_EQ(ship->name, "Ship(Clone)");

    // The clone takes over the template's inactive state, so even Create waits until
    // SetActive(true).
    GameObject* parked = driver->scene().Instantiate(*driver->scene().Template("Parked"));
    EXPECT_THAT(Recorder::Take(), IsEmpty());
    parked->SetActive(true);
    EXPECT_THAT(Recorder::Take(), ElementsAre("Parked(Clone).Create", "Parked(Clone).Enable"));
}

// A component that comes in during a frame's passes (activated, re-activated or cloned) sits
// out the rest of that frame and joins the next one after its start hook.
TEST_F(HookOrder, ComponentsJoiningDuringAPassWaitForTheNextFrame) {
    Load(R"({"templates": [{"name": "T", "components": [{"type": "Recorder"}]}],
             "objects": [
               {"name": "A", "components": [{"type": "Recorder"}]},
               {"name": "Late", "active": false, "components": [{"type": "Recorder"}]},
               {"name": "Back", "components": [{"type": "Recorder"}]}]})");
    // Frame 1 lets A and Back run their starts. Back is switched off only afterwards, so it owes
    // no Start when it returns in frame 2.
    driver->Step(0.02f);
    driver->Find("Back")->SetActive(false);
    Recorder::Take();

    // The hook acts only for A and only in frame 2, so frame 3 can be checked undisturbed. Late
    // joins during a physics pass; Back and the clone join during the frame pass.
    Recorder::onHook = [this](Recorder& r, const std::string& hook) {
        if (r.Label() != "A" || Time::frameCount() != 2) return;
        if (hook == "Physics") {
            driver->Find("Late")->SetActive(true);
        } else if (hook == "Frame") {
            driver->Find("Back")->SetActive(true);
            driver->scene().Instantiate(*driver->scene().Template("T"));
        }
    };
    driver->Step(0.04f);  // two physics steps
    // Late is switched on in the first of the two physics steps, yet it is missing from the second
    // one and from the frame pass. Waiting lasts for the whole frame, not just for the pass in
    // progress.
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("A.Physics", "Late.Create", "Late.Enable", "A.Physics", "A.Frame",
                            "Back.Enable", "T(Clone).Create", "T(Clone).Enable"));
    driver->Step(0.02f);
    // Late and the clone start first. Back has no Start because it had one in frame 1. The clone
    // comes last in each pass, since it was added to the scene after the loaded objects.
    EXPECT_THAT(
        Recorder::Take(),
        ElementsAre("Late.Start", "T(Clone).Start", "A.Physics", "Late.Physics", "Back.Physics",
                    "T(Clone).Physics", "A.Frame", "Late.Frame", "Back.Frame", "T(Clone).Frame"));
}

// A component switched off before its first frame starts only when it is back on.
TEST_F(HookOrder, StartWaitsForAComponentSwitchedOffBeforeItsFirstFrame) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    // Create and Enable already ran during Load, but no frame has passed, so Start is still owed
    // at this point.
    driver->Find("A")->SetActive(false);
    driver->Step(0.02f, 2);
    Recorder::Take();
    driver->Find("A")->SetActive(true);
    driver->Step(0.02f);
    // The owed Start survived two frames spent inactive and runs ahead of the component's first
    // physics step.
    EXPECT_THAT(Recorder::Take(), ElementsAre("A.Enable", "A.Start", "A.Physics", "A.Frame"));
}

TEST_F(HookOrder, AddedComponentOfAnActiveObjectRunsItsHooksAtOnce) {
    Load(R"({"objects": [{"name": "A"}]})");
    // The object is already active, so AddComponent itself runs Create and Enable. Start still
    // waits for the next Step, as it does for loaded components.
    auto* added = driver->Find("A")->AddComponent<Recorder>();
    EXPECT_THAT(Recorder::Take(), ElementsAre("A.Create", "A.Enable"));
    EXPECT_TRUE(added->IsEnabled());
    driver->Step(0.02f);
    EXPECT_THAT(Recorder::Take(), ElementsAre("A.Start", "A.Physics", "A.Frame"));
}
