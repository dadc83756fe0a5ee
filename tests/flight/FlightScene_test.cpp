#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flight/CarController.h"
#include "flight/CarSpawner.h"
#include "flow/P_GuiManager.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"
#include "support/TestDriver.h"
#include "threats/P_ObjectPooling.h"
#include "threats/P_Spawner.h"

namespace {

// The shipped flight scene flown for ten seconds with the stick held up and to the right.
TEST(FlightScene, PlaneFliesTurnsTrailsRetiringCloudsAndCollectsAStar) {
    TestDriver driver;
    const std::string scenes = std::string(CONTRAIL_SOURCE_ASSETS) + "/scenes/";
    driver.LoadSceneText(R"({"include": [")" + scenes + R"(progress.json", ")" + scenes +
                         R"(threats.json", ")" + scenes + R"(flight.json"], "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Joystick", "components": [
            {"type": "RectTransform", "size": [400, 400]}, {"type": "Joystick"}]}]},
        {"name": "Star", "tag": "Score", "position": [8, 4, 0], "components": [
          {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3}]}]})");
    GameObject* standIns = driver.scene().CreateObject("StandIns");
    standIns->SetActive(false);
    auto* gui = standIns->AddComponent<P_GuiManager>();
    gui->starCountText = standIns->AddComponent<Text>();
    gui->timeText = standIns->AddComponent<Text>();
    P_GuiManager::instance = gui;
    // Both instance pointers are set before the run starts, as the plane and the objects around it
    // reach the flow and spawner through them.
    P_Spawner::instance = standIns->AddComponent<P_Spawner>();
    // No missiles: this is about flying, not dodging.
    P_Spawner::instance->firstMissileTime = 1e6f;
    GameManager& gm = *GameManager::instance;
    const int wallet = gm.stars;

    gui->GameStarted(true);
    CarSpawner::instance->SpawnPlane();
    GameObject* plane = driver.Find("plane0(Clone)");
    // Read from the shipped plane rather than written as a number, so the distances below scale
    // with whatever speed the scene gives.
    const float speed = plane->GetComponent<CarController>()->moveSpeed;
    driver.Stick(0.8f, 0.4f);
    driver.StepSeconds(10, 0.02f);

    auto* car = plane->GetComponent<CarController>();
    Vec3 p = plane->transform().Position();
    // moveSpeed units per second along (0.8, 0.4) for about ten seconds.
    EXPECT_NEAR(p.x, 8 * speed, 0.08f * speed);
    // Ten seconds at 0.4 of full deflection give 4 times the speed. The tolerance is one percent,
    // as on x.
    EXPECT_NEAR(p.y, 4 * speed, 0.04f * speed);
    // The factor turns radians into degrees; for this stick the heading is about 26.57.
    EXPECT_NEAR(car->angle, std::atan2(0.4f, 0.8f) * 57.29578f, 1e-3f);
    EXPECT_EQ(driver.Find("Main Camera")->transform().Position(), (Vec3{p.x, p.y, -10}));

    // The star at (8, 4) lies on the line flown, since 4 / 8 equals 0.4 / 0.8, so the plane passes
    // over it without steering.
    EXPECT_FALSE(driver.Find("Star")->ActiveSelf());
    EXPECT_EQ(gm.currentScore, 2);
    EXPECT_EQ(gm.stars, wallet + 1);

    const P_ObjectPooling& pool = *P_ObjectPooling::instance;
    for (auto& view : pool.Pools()) {
        if (std::string(view.name) != "clouds") continue;
        // The trail reused retired clouds: the pool kept its 3 x 4 prewarmed clouds.
        EXPECT_EQ(view.list->size(), 12u);
        for (auto& cloud : *view.list) {
            if (!cloud->ActiveSelf()) continue;
            Vec3 c = cloud->transform().Position();
            // A cloud 9 away in x or 12 in y retires, so those still active must be nearer than
            // that on both axes.
            EXPECT_LT(std::fabs(c.x - p.x), 9);
            EXPECT_LT(std::fabs(c.y - p.y), 12);
        }
    }
}

}  // namespace
