#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestDriver.h"

namespace {

std::vector<std::string> g_events;

// Logs its hooks as "name:hook"; on its first frame it may spawn another counter.
class HookCounter : public Component {
public:
    bool spawnOnFirstFrame = false;

private:
    void Log(const char* hook) { g_events.push_back(gameObject().name + ":" + hook); }
    void OnStart() override { Log("start"); }
    void OnPhysicsStep() override { Log("step"); }
    void OnFrame() override {
        Log("frame");
        if (spawnOnFirstFrame) {
            spawnOnFirstFrame = false;
            Scene::Current().CreateObject("Spawned")->AddComponent<HookCounter>();
        }
    }
};

// Has no hooks at all: the engine's passes learn to skip it.
class Inert : public Component {};

class HookPassTest : public ::testing::Test {
protected:
    HookPassTest() {
        g_events.clear();
        GameObject* a = driver.scene().CreateObject("A");
        a->AddComponent<Inert>();
        a->AddComponent<HookCounter>();
        GameObject* b = driver.scene().CreateObject("B");
        b->SetActive(false);
        b->AddComponent<HookCounter>();
        b->AddComponent<Inert>();
    }
    std::vector<std::string> Events() {
        auto e = g_events;
        g_events.clear();
        return e;
    }
    TestDriver driver;
};

// An object switched on after the scene's starts ran gets its start before its first
// physics step and frame, all in the next frame.
TEST_F(HookPassTest, LateActivationStartsFirst) {
    driver.Step(0.02f, 3);
    Events();
    driver.Find("B")->SetActive(true);
    driver.Step(0.02f);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"B:start", "A:step", "B:step", "A:frame", "B:frame"}));
}

// A component that joins during a pass runs from the next frame on; one whose object was
// destroyed gets no hook from then on, nor once it is freed.
TEST_F(HookPassTest, JoiningAndLeavingBetweenPasses) {
    driver.Find("A")->GetComponent<HookCounter>()->spawnOnFirstFrame = true;
    driver.Step(0.02f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:start", "A:step", "A:frame"}));
    driver.Step(0.02f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Spawned:start", "A:step", "Spawned:step",
                                                  "A:frame", "Spawned:frame"}));
    driver.scene().Destroy(driver.Find("A"));
    driver.Step(0.02f);
    driver.Step(0.02f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Spawned:step", "Spawned:frame", "Spawned:step",
                                                  "Spawned:frame"}));
}

}  // namespace
