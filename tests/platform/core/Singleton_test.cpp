// Registering a class's one instance: the first of each scene, or the first for good.

#include "platform/core/Singleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreTest.h"

namespace {
using ::testing::ElementsAre;

constexpr const char* kTwoCopies = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
  {"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]})";

class Singleton : public CoreTest {
protected:
    // Every Recorder registers in `instance` in its creation hook; `created` says, for each,
    // what the helper answered, as the rest of the hook sees it.
    void RegisterOnCreate(SingletonLifetime lifetime) {
        instance = nullptr;
        Recorder::onHook = [this, lifetime](Recorder& r, const std::string& hook) {
            if (hook != "Create") return;
            const bool registered = RegisterSingleton(instance, r, lifetime);
            created.push_back(r.Label() + (registered ? " registered" : " copy"));
        };
    }
    // Reloads the scene at the end of one frame, then runs the next frame, whose end takes
    // away what was destroyed at the load.
    void Reload() {
        driver->engine().RequestReload();
        driver->Step(0.05f, 2);
    }
    ~Singleton() override { instance = nullptr; }

    static inline Ref<Recorder> instance;
    std::vector<std::string> created;
};

// The first copy is kept across reloads and is the only one ever registered. Every later
// copy, in the same file or brought again by a reload, runs the rest of its creation hook,
// reads as gone from then on, gets no other hook and is freed at the end of the frame.
TEST_F(Singleton, PersistentKeepsTheFirstForGoodAndDropsEveryLaterCopy) {
    RegisterOnCreate(SingletonLifetime::Persistent);
    Load(kTwoCopies);
    Recorder* first = Rec("A");
    EXPECT_EQ(instance.get(), first);
    EXPECT_THAT(created, ElementsAre("A registered", "B copy"));
    EXPECT_THAT(WithoutPasses(Recorder::Take()), ElementsAre("A.Create", "A.Enable", "B.Create"));
    EXPECT_EQ(driver->scene().Find("B"), nullptr);
    driver->Step(0.05f);
    EXPECT_THAT(WithoutPasses(Recorder::Take()), ElementsAre("A.Start", "B.Freed"));

    Reload();
    Reload();
    EXPECT_EQ(instance.get(), first);
    EXPECT_EQ(Rec("A"), first);
    EXPECT_EQ(driver->scene().Find("B"), nullptr);
    EXPECT_THAT(created,
                ElementsAre("A registered", "B copy", "A copy", "B copy", "A copy", "B copy"));
    for (auto& e : Recorder::Take()) EXPECT_FALSE(e.ends_with(".Start")) << e;
}

// The first copy of each scene is registered; a later copy in the same scene stays, runs
// as any component does, and is not registered. Once the registered copy is gone, with its
// scene or on its own, the field reads empty and the next copy created takes it.
TEST_F(Singleton, PerSceneRegistersTheFirstOfEachSceneAndLeavesCopies) {
    RegisterOnCreate(SingletonLifetime::Scene);
    Load(kTwoCopies);
    Recorder* first = Rec("A");
    EXPECT_EQ(instance.get(), first);
    Recorder::Take();
    driver->Step(0.05f);
    EXPECT_THAT(WithoutPasses(Recorder::Take()), ElementsAre("A.Start", "B.Start"));

    Reload();
    Recorder* second = Rec("A");
    EXPECT_NE(second, first);
    EXPECT_EQ(instance.get(), second);
    EXPECT_NE(driver->scene().Find("B"), nullptr);
    EXPECT_THAT(created, ElementsAre("A registered", "B copy", "A registered", "B copy"));

    driver->scene().Destroy(&second->gameObject());
    EXPECT_FALSE(instance);
    GameObject* late = driver->scene().CreateObject("Late");
    Recorder* third = late->AddComponent<Recorder>();
    EXPECT_EQ(instance.get(), third);
}

}  // namespace
