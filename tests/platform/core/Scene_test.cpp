// The scene: clones, deferred destruction, singletons, reloads and lookups.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/CoreTest.h"
#include "platform/core/Time.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class Clone : public CoreTest {};

// References inside the copied tree point into the copy; those outside stay.
TEST_F(Clone, IsADeepCopyWithInnerReferencesRemapped) {
    // "Ship" and "Gun" refer to themselves, to each other and to "Outside", which is not part of
    // the copied tree. Gun's peer is written from the scene's top, yet it must be remapped like
    // the relative paths: what counts is where the reference points, not how it was written.
    Load(R"({"objects": [
      {"name": "Outside", "components": [{"type": "Recorder"}]},
      {"name": "Ship", "tag": "Enemy", "position": [1, 2, 0], "rotation": 30,
       "scale": [2, 2, 1],
       "components": [{"type": "Recorder", "speed": 4, "colour": [1, 2, 3, 4],
                       "target": ".", "peer": "./Gun",
                       "targets": [".", "./Gun", "Outside"]}],
       "children": [{"name": "Gun", "position": [0.5, 0, 0],
                     "components": [{"type": "Recorder", "peer": "Ship",
                                     "target": "Outside"}]}]}]})");
    GameObject* ship = driver->Find("Ship");
    GameObject* outside = driver->Find("Outside");
    // The file doesn't set this field, so finding 7 in the copy proves that it is made from the
    // live object and not from the file's data.
    Rec("Ship")->count = 7;  // state the copy carries over

    GameObject* copy = driver->scene().Instantiate(*ship);
    ASSERT_NE(copy, ship);
    ASSERT_EQ(copy->ChildCount(), 1);
    GameObject* gun = copy->Child(0);
    auto* root = copy->GetComponent<Recorder>();
    auto* gunRec = gun->GetComponent<Recorder>();

    // Only the top of the copy gets the suffix. Children keep their names, so paths below the copy
    // read as they do below the original.
    EXPECT_EQ(copy->name, "Ship(Clone)");
    EXPECT_EQ(gun->name, "Gun");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_NE(gun, ship->Child(0));
    EXPECT_EQ(gun->Parent(), copy);
    EXPECT_EQ(copy->transform().Position(), ship->transform().Position());
    EXPECT_FLOAT_EQ(copy->transform().Rotation(), 30);
    EXPECT_EQ(copy->transform().LocalScale(), (Vec3{2, 2, 1}));
    // World positions: Gun's place depends on its parent's position, rotation and scale, so this
    // also checks that the copied parent carries all three.
    EXPECT_EQ(gun->transform().Position(), ship->Child(0)->transform().Position());
    EXPECT_EQ(root->speed, 4);
    EXPECT_EQ(root->count, 7);
    EXPECT_EQ(root->colour, (Rgba32{1, 2, 3, 4}));

    EXPECT_EQ(root->target, copy);
    // This reference points down the tree and Gun's points back up, so neither copying order would
    // have both targets ready. Remapping needs the counterparts of the whole tree.
    EXPECT_EQ(root->peer, gunRec);
    // Each entry of a list is decided by itself: two move to the copy and the outside one stays.
    EXPECT_THAT(root->targets, ElementsAre(copy, gun, outside));
    EXPECT_EQ(gunRec->peer, root);
    EXPECT_EQ(gunRec->target, outside);

    // The original is untouched and independent.
    EXPECT_EQ(Rec("Ship")->target, ship);
    EXPECT_EQ(Rec("Ship")->peer, Rec("Ship/Gun"));
    root->speed = 9;
    EXPECT_EQ(Rec("Ship")->speed, 4);
}

TEST_F(Clone, OfATemplateStandsWhereGivenUnderTheGivenParent) {
    Load(R"({"templates": [{"name": "Star", "position": [3, 0, 0],
                           "components": [{"type": "Recorder", "target": "./Glow"}],
                           "children": [{"name": "Glow"}]}],
             "objects": [{"name": "Pool", "position": [10, 10, 0], "rotation": 90}]})");
    GameObject* tpl = driver->scene().Template("Star");
    ASSERT_NE(tpl, nullptr);
    // A template counts as inactive, so it takes no part in the scene itself. The clones are what
    // gets placed.
    EXPECT_FALSE(tpl->ActiveInHierarchy());

    // With no place given, the clone keeps the template's own position and has no parent.
    GameObject* free = driver->scene().Instantiate(*tpl);
    EXPECT_EQ(free->transform().Position(), (Vec3{3, 0, 0}));
    EXPECT_EQ(free->Parent(), nullptr);

    // Position and angle are meant in world space even though a parent is given. Pool stands at
    // (10, 10) turned by 90 degrees; taken as local values, (1, 2) and 45 would put the clone at
    // (8, 11) with an angle of 135.
    GameObject* placed = driver->scene().Instantiate(*tpl, Vec3{1, 2, 0}, 45, driver->Find("Pool"));
    EXPECT_EQ(placed->Parent(), driver->Find("Pool"));
    EXPECT_NEAR(placed->transform().Position().x, 1, 1e-5);
    EXPECT_NEAR(placed->transform().Position().y, 2, 1e-5);
    EXPECT_NEAR(placed->transform().Rotation(), 45, 1e-4);
    // The relative path "./Glow" was resolved within the template, so the clone must point at its
    // own Glow.
    EXPECT_EQ(placed->GetComponent<Recorder>()->target, placed->Child(0));
    EXPECT_EQ(driver->Find("Pool/Star(Clone)"), placed);
}

class Destroy : public CoreTest {};

TEST_F(Destroy, ReadsEmptyAtOnceAndIsFreedAtTheEndOfTheFrame) {
    PhaseRecorder phases;
    driver->engine().AddSystem(&phases);
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                         {"name": "Doomed", "components": [{"type": "Recorder"}],
                          "children": [{"name": "Kid", "components": [{"type": "Recorder"}]}]}]})");
    // These follow the objects' lifetime: they turn empty when the object is destroyed, where a
    // plain pointer would keep an address that is no longer valid.
    Ref<GameObject> doomed = driver->Find("Doomed");
    Ref<Recorder> kid = Rec("Doomed/Kid");
    Recorder::Take();
    // A comes first in the frame pass, so it destroys Doomed before Doomed and Kid have had their
    // turn. Neither of them may get a Frame hook after that.
    Recorder::onHook = [&](Recorder& r, const std::string& hook) {
        if (r.Label() != "A" || hook != "Frame") return;
        driver->scene().Destroy(doomed.get());
        EXPECT_FALSE(doomed);
        EXPECT_FALSE(kid);
        EXPECT_EQ(driver->scene().Find("Doomed"), nullptr);
        // Marks the moment Destroy returned. The Disable entries come after it in the log, so that
        // hook waits until the objects are cleared away and does not run inside the call.
        // Disabling goes from parent to child and freeing from child to parent, both before the
        // frame is drawn.
        Recorder::Log().push_back("destroyed");
    };
    driver->Step(0.02f);
    EXPECT_THAT(
        Recorder::Take(),
        ElementsAre("Input", "A.Start", "Doomed.Start", "Kid.Start", "A.Physics", "Doomed.Physics",
                    "Kid.Physics", "Step", "A.Frame", "destroyed", "Doomed.Disable", "Kid.Disable",
                    "Kid.Freed", "Doomed.Freed", "Render", "Present"));
    EXPECT_EQ(driver->scene().Roots().size(), 1u);
    // The engine was given the address of a local, so it must be taken out before the test
    // returns.
    driver->engine().RemoveSystem(&phases);

    // New objects may reuse the freed memory; the old references still read empty.
    for (int i = 0; i < 20; ++i) driver->scene().CreateObject("New")->AddComponent<Recorder>();
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(kid);
    // Going through an empty reference throws instead of touching memory that a new object may now
    // own.
    EXPECT_THROW(kid->count++, MissingReferenceError);
}

// Destroying an object and its parent in one frame, in either order, frees each once.
TEST_F(Destroy, NestedDestroysInOneFrameFreeEachObjectOnce) {
    // The log must be the same for both orders: disabled from the parent down, freed from the
    // child up. G has no Recorder and so adds no entries.
    for (bool childFirst : {true, false}) {
        Restart();
        Load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder"}],
                              "children": [{"name": "C", "components": [{"type": "Recorder"}],
                                            "children": [{"name": "G"}]}]}]})");
        GameObject* p = driver->Find("P");
        GameObject* c = driver->Find("P/C");
        Recorder::Take();
        if (childFirst) {
            driver->scene().Destroy(c);
            driver->scene().Destroy(p);
        } else {
            driver->scene().Destroy(p);
            // c is still a valid pointer here, although its parent is already destroyed, because
            // the memory is only released during the Step below.
            driver->scene().Destroy(c);
        }
        driver->Step(0.02f);
        EXPECT_THAT(Recorder::Take(), ElementsAre("P.Disable", "C.Disable", "C.Freed", "P.Freed"))
            << (childFirst ? "child first" : "parent first");
        EXPECT_TRUE(driver->scene().Roots().empty());
    }
}

// The pattern of a singleton: the second copy removes itself in its creation hook.
TEST_F(Destroy, DuplicateSingletonGetsNoEnableOrStart) {
    // Static, so it lives as long as the hook may need it and keeps its value from one run to the
    // next. It is cleared before and after the test so that no old instance makes the first copy
    // look like a duplicate.
    static Ref<Recorder> instance;
    instance = nullptr;
    Recorder::onHook = [this](Recorder& r, const std::string& hook) {
        // The label keeps S2's second Recorder out of the singleton logic. That component still
        // shows what happens to the rest of a destroyed object: it gets no Create hook, and is
        // heard of only when freed.
        if (hook != "Create" || r.label != "Single") return;
        if (instance) {
            driver->scene().Destroy(&r.gameObject());
        } else {
            instance = &r;
        }
    };
    Load(R"({"objects": [
      {"name": "S1", "components": [{"type": "Recorder", "label": "Single", "subscribe": true}]},
      {"name": "S2", "components": [{"type": "Recorder", "label": "Single", "subscribe": true},
                                    {"type": "Recorder", "label": "Other"}]}]})");
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("Single.Create", "Single.Enable", "Single.Create", "Single.Loaded"));
    EXPECT_EQ(&instance->gameObject(), driver->Find("S1"));
    driver->Step(0.02f);
    // S2's components are freed with no Disable before it, since they were never enabled.
    EXPECT_THAT(WithoutPasses(Recorder::Take()),
                ElementsAre("Single.Start", "Single.Freed", "Other.Freed"));
    EXPECT_EQ(driver->scene().Find("S2"), nullptr);
    instance = nullptr;
}

class Reload : public CoreTest {};

// A kept object lives on with no new hooks; everything else is made again from the file.
TEST_F(Reload, KeepsPersistentObjectsAndReloadsTheRest) {
    // The same singleton pattern as in the test above, combined with being kept. When the reload
    // builds a second Keep from the file, its Create hook finds this reference set and destroys
    // the newcomer.
    static Ref<Recorder> keeper;
    keeper = nullptr;
    Recorder::onHook = [this](Recorder& r, const std::string& hook) {
        if (r.label == "Keeper" && hook == "Create") {
            if (keeper) {
                driver->scene().Destroy(&r.gameObject());
            } else {
                keeper = &r;
                driver->scene().KeepAcrossReloads(&r.gameObject());
            }
        }
        // Only the first scene's Plain schedules a timed call; it must end with that scene.
        if (r.label == "Plain" && hook == "Enable" && driver->engine().SceneLoads() == 0)
            r.InvokeRepeating("Tick", 0.1f, 0.1f);
    };
    // A real file is needed, because a reload goes back to the path the scene was loaded from.
    const std::string path = (std::filesystem::path(driver->dataDir()) / "reload.json").string();
    auto write = [&](const char* extra) {
        std::ofstream(path) << R"({"objects": [
          {"name": "Keep", "components": [{"type": "Recorder", "label": "Keeper",
                                            "subscribe": true}],
           "children": [{"name": "KeepKid"}]},
          {"name": "Plain", "tag": "Score", "components": [{"type": "Recorder", "label": "Plain"}]})"
                            << extra << "]}";
    };
    write("");
    driver->LoadScene(path);
    GameObject* keep = driver->Find("Keep");
    GameObject* firstPlain = driver->Find("Plain");
    // Ten frames of 0.05 s bring game time to 0.5. Seeing the call due then proves that the
    // repeating timer is running before the reload; without that, its silence at the end of the
    // test would mean nothing.
    driver->StepSeconds(0.5, 0.05f);
    EXPECT_EQ(Only(Recorder::Take(), "Tick@0.5").size(), 1u);

    // The file changes on disk before the reload: the reload reads it again.
    write(R"(, {"name": "Added", "components": [{"type": "Recorder"}]})");
    PhaseRecorder phases;
    driver->engine().AddSystem(&phases);
    // Wraps the hook already in place: the capture copies the old function before the new one is
    // assigned, so both run. The count of loads is 1 only during the first scene, which keeps the
    // kept object from asking for another reload in every later frame.
    Recorder::onHook = [prev = Recorder::onHook, this](Recorder& r, const std::string& hook) {
        prev(r, hook);
        if (r.label == "Keeper" && hook == "Frame" && driver->engine().SceneLoads() == 1)
            driver->engine().RequestReload();
    };
    // The request comes in the middle of the frame, but the frame is still drawn and presented
    // before the old scene is taken down. Keeper.Create in the log belongs to the duplicate, which
    // therefore gets no Enable, while Keeper.Loaded comes from the kept object, which subscribed
    // when it was first enabled.
    driver->Step(0.05f);
    EXPECT_THAT(WithoutPasses(Recorder::Take()),
                ElementsAre("Input", "Step", "Step", "Render", "Present", "Plain.Disable",
                            "Plain.Freed", "Keeper.Create", "Plain.Create", "Plain.Enable",
                            "Added.Create", "Added.Enable", "Keeper.Loaded"));
    driver->engine().RemoveSystem(&phases);
    EXPECT_EQ(driver->Find("Keep"), keep);
    EXPECT_EQ(driver->Find("Keep/KeepKid")->Parent(), keep);
    EXPECT_NE(driver->Find("Plain"), firstPlain);
    // One result and not two: the old Plain has left the tag lookup as well.
    EXPECT_EQ(driver->scene().FindAllWithTag("Score").size(), 1u);

    driver->Step(0.05f);
    // The duplicate the file brought again is freed, never started.
    EXPECT_THAT(WithoutPasses(Recorder::Take()),
                ElementsAre("Plain.Start", "Added.Start", "Keeper.Freed"));

    // A second reload: the kept object still gets nothing but its notification.
    driver->engine().RequestReload();
    driver->Step(0.05f);
    EXPECT_THAT(Only(Recorder::Take(), "Loaded"), ElementsAre("Keeper.Loaded"));
    // The first load and two reloads.
    EXPECT_EQ(driver->engine().SceneLoads(), 3);
    EXPECT_EQ(driver->Find("Keep"), keep);
    EXPECT_EQ(keeper.get(), keep->GetComponent<Recorder>());
    driver->StepSeconds(1, 0.05f);
    auto log = Recorder::Take();
    // Only the objects made by the second reload start here. The kept one started in the first
    // scene, and its duplicate is gone before its turn.
    EXPECT_THAT(Only(log, "Start"), ElementsAre("Plain.Start", "Added.Start"));
    // The discarded Plain's repeating call ended with it.
    for (auto& e : log) EXPECT_EQ(e.find("Tick"), std::string::npos) << e;
    keeper = nullptr;
}

TEST(SceneFind, ByTagReturnsActiveObjectsOnly) {
    TestDriver driver;
    // Covers the ways to be left out: Off is switched off itself, Under is on but sits below an
    // inactive parent, Gone is about to be destroyed, and Other has a different tag.
    driver.LoadSceneText(R"({"objects": [
      {"name": "Off", "tag": "Enemy", "active": false},
      {"name": "Hidden", "active": false, "children": [{"name": "Under", "tag": "Enemy"}]},
      {"name": "Holder", "children": [{"name": "Live", "tag": "Enemy"}]},
      {"name": "Gone", "tag": "Enemy"},
      {"name": "Other", "tag": "Player"},
      {"name": "Second", "tag": "Enemy"}]})");
    // No frame runs after this, so the object still takes up memory and the lookup has to pass
    // over it.
    driver.scene().Destroy(driver.Find("Gone"));
    EXPECT_EQ(driver.scene().FindWithTag("Enemy"), driver.Find("Holder/Live"));
    EXPECT_THAT(driver.scene().FindAllWithTag("Enemy"),
                UnorderedElementsAre(driver.Find("Holder/Live"), driver.Find("Second")));
    // Live itself stays switched on; turning off its parent is enough to hide it from the lookup.
    driver.Find("Holder")->SetActive(false);
    driver.Find("Second")->SetActive(false);
    EXPECT_EQ(driver.scene().FindWithTag("Enemy"), nullptr);
    EXPECT_THAT(driver.scene().FindAllWithTag("Enemy"), IsEmpty());
    EXPECT_EQ(driver.scene().FindWithTag("Nope"), nullptr);
}

class ComponentsOfType : public CoreTest {};

// The kept lists must follow every change that can make them wrong: another scene at the same
// count of changes, components joining and leaving, switches, and destruction before the end
// of the frame.
TEST_F(ComponentsOfType, FollowTheScene) {
    Load(R"({"objects": [{"name": "X"}, {"name": "Y", "components": [{"type": "Recorder"}]},
                         {"name": "Z"}]})");
    // Asking once makes the scene build its list for this type, so there is something that could
    // wrongly survive the restart.
    EXPECT_THAT(driver->scene().ComponentsOf<Recorder>(), ElementsAre(Rec("Y")));
    Restart();
    Load(R"({"objects": [
      {"name": "Off", "active": false, "components": [{"type": "Recorder"}]},
      {"name": "A", "components": [{"type": "Recorder"}]},
      {"name": "B", "components": [{"type": "Recorder"}]}]})");
    // Taken after Restart on purpose: a reference to the earlier scene would not lead to this one.
    Scene& s = driver->scene();
    // The list holds every component of the type, switched on or not, and FirstEnabled picks from
    // it. Off comes first in the list and is still passed over.
    EXPECT_THAT(s.ComponentsOf<Recorder>(), ElementsAre(Rec("Off"), Rec("A"), Rec("B")));
    EXPECT_EQ(s.FirstEnabled<Recorder>(), Rec("A"));

    // Switching objects leaves the list as it is but changes which entry is the first enabled one,
    // so that answer must not be remembered across a switch.
    driver->Find("A")->SetActive(false);
    EXPECT_EQ(s.FirstEnabled<Recorder>(), Rec("B"));
    driver->Find("Off")->SetActive(true);
    EXPECT_EQ(s.FirstEnabled<Recorder>(), Rec("Off"));

    // Destroyed: passed over at once, gone from the list once freed.
    s.Destroy(driver->Find("Off"));
    EXPECT_EQ(s.FirstEnabled<Recorder>(), Rec("B"));
    driver->Step();
    EXPECT_THAT(s.ComponentsOf<Recorder>(), ElementsAre(Rec("A"), Rec("B")));

    auto* added = driver->Find("A")->AddComponent<Recorder>();
    auto* made = s.CreateObject("C")->AddComponent<Recorder>();
    // New components go to the end in the order they joined: the one added to A comes after B's,
    // not next to A's first.
    EXPECT_THAT(s.ComponentsOf<Recorder>(), ElementsAre(Rec("A"), Rec("B"), added, made));
    driver->Find("B")->SetActive(false);
    driver->Find("A")->SetActive(true);
    EXPECT_EQ(s.FirstEnabled<Recorder>(), Rec("A"));
    // Takes out both of A's Recorders, the original and the added one. B is still off, so the one
    // on C is all that remains.
    driver->Find("A")->SetActive(false);
    EXPECT_EQ(s.FirstEnabled<Recorder>(), made);
}
