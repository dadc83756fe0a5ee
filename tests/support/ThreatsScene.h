#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/P_GuiManager.h"
#include "platform/core/Scene.h"
#include "progress/GameManager.h"
#include "support/TestDriver.h"
#include "threats/EnemyController.h"
#include "threats/MissileTally.h"
#include "threats/P_ObjectPooling.h"
#include "threats/P_Spawner.h"

// A small game scene around the threats' own templates: the game manager, a camera, the
// pools, the spawner, a plane (with its shield) standing at the origin, and the game-flow
// controller with just its game-over panel wired. The run is on once Start() has run.
class ThreatsScene : public ::testing::Test {
protected:
    TestDriver d;

    static std::string Scene() {
        return R"({"include": [")" + std::string(CONTRAIL_SOURCE_ASSETS) + "/scenes/threats.json" +
               kObjects;
    }
    static constexpr const char* kObjects = R"("],
      "templates": [{"name": "cloud", "components": []}],
      "objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera"}]},
        {"name": "Pools", "components": [{"type": "P_ObjectPooling",
          "missiles": ["smallMissile", "mediumMissile", "fastMissile", "straightMissile"],
          "clouds": ["cloud"], "point": "point", "speedPickUp": "speedPickUp",
          "shieldPickUp": "shieldPickUp", "pointSign": "pointSign", "missileSign": "carSign",
          "pickUpSign": "pickUpSign", "explosion": "explosion", "count": 3}]},
        {"name": "Plane", "tag": "Player", "components": [
          {"type": "CarController", "shieldChildObj": "./Shield", "audioFX": ".#1"},
          {"type": "Rigidbody2D"},
          {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
          {"type": "AudioSource", "loop": true},
          {"type": "AudioSource"}],
         "children": [{"name": "Shield", "active": false, "components": [
          {"type": "CarShield"}, {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.65}]}]},
        {"name": "Gui", "components": [{"type": "P_GuiManager",
          "gameOverScore": "Gui/Score", "gameOverBestScore": "Gui/Best",
          "gameOverStarPoints": "Gui/StarPoints", "gameOverTimePoints": "Gui/TimePoints",
          "joystick": "Gui/Joystick", "gameOverMenu": "Gui/GameOver"}],
         "children": [
          {"name": "Score", "components": [{"type": "Text"}]},
          {"name": "Best", "components": [{"type": "Text"}]},
          {"name": "StarPoints", "components": [{"type": "Text"}]},
          {"name": "TimePoints", "components": [{"type": "Text"}]},
          {"name": "Joystick"}, {"name": "GameOver", "active": false}]}
      ]})";

    // Loads the scene and runs the first frame with the run on. The spawner is aimed at the
    // plane but not started: call spawner()->StartSpawning() for launches.
    void Start(int milestoneStep = 10, float firstFrame = kDt) {
        d.LoadSceneText(Scene());
        gui = d.Get<P_GuiManager>("Gui");
        spawner()->pickUpSpawnIncreaseMileStone = milestoneStep;
        spawner()->Target(plane());
        SetRunOn(true);
        d.Step(firstFrame);
    }

    // Missiles ended by `how` in this driver's run.
    long Exploded(MissileEnd how) { return MissileTally::EndedCount(how); }

    // Stops the star top-up and takes the spawner's stars back, so that a test's own stars
    // share no indicator with them.
    void QuietSky() {
        spawner()->currentPoints = spawner()->maxPointInScene;
        for (GameObject* star : ActiveObjectsIn("points")) star->SetActive(false);
        for (GameObject* sign : ActiveObjectsIn("pointSigns")) sign->SetActive(false);
    }

    void SetRunOn(bool on) {
        gui->GameStarted(on);
        GameManager::instance->isGameOver = false;
    }
    void EndRun() {
        GameManager::instance->isGameOver = true;
        gui->GameStarted(false);
    }

    GameObject* plane() { return d.Find("Plane"); }
    GameObject* shield() { return d.Find("Plane/Shield"); }
    P_Spawner* spawner() { return d.Get<P_Spawner>("Spawner"); }
    P_ObjectPooling& pools() { return *P_ObjectPooling::instance; }

    // Launches a pooled missile as the spawner does, at a chosen spot and heading.
    EnemyController* Launch(Vec3 at, float heading, float speed = 5, float rotatingSpeed = 200,
                            float carTime = 30) {
        GameObject* m = pools().GetSpawnedMissiles();
        m->transform().SetPosition(at);
        m->transform().SetRotation(heading);
        m->SetActive(true);
        auto* enemy = m->GetComponent<EnemyController>();
        enemy->speed = speed;
        enemy->rotatingSpeed = rotatingSpeed;
        enemy->carTime = carTime;
        enemy->BasicSettings();
        return enemy;
    }

    // The objects of one pool, by its report name ("explosions", "points", ...).
    std::vector<GameObject*> Pool(const std::string& pool) {
        std::vector<GameObject*> all;
        for (const auto& view : pools().Pools())
            if (view.name == pool)
                for (const auto& entry : *view.list) all.push_back(entry.get());
        return all;
    }
    std::vector<GameObject*> ActiveObjectsIn(const std::string& pool) {
        std::vector<GameObject*> active;
        for (GameObject* o : Pool(pool))
            if (o && o->ActiveInHierarchy()) active.push_back(o);
        return active;
    }
    int ActiveIn(const std::string& pool) { return static_cast<int>(ActiveObjectsIn(pool).size()); }
    GameObject* FirstActiveIn(const std::string& pool) {
        auto active = ActiveObjectsIn(pool);
        return active.empty() ? nullptr : active.front();
    }

    static constexpr float kDt = 0.02f;
    P_GuiManager* gui = nullptr;

private:
};
