#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "flight/CarController.h"
#include "flight/CarSpawner.h"
#include "flow/P_GuiManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"
#include "support/TestDriver.h"
#include "threats/P_ObjectPooling.h"
#include "threats/P_Spawner.h"

// A small flight scene: the game manager, the plane's spawner, a cloud pool, a camera, the
// joystick and a few inactive pick-ups that a test puts on the plane to collect them. The flow and
// the spawner are stand-ins on an inactive object (no hooks of theirs run), so a test decides
// whether the run is on.
struct FlightSetup {
    Vec3 spawn{};
    // Trail clouds retire by themselves (off: a test counts every cloud placed).
    bool cloudsRetire = false;
};

class FlightTest : public ::testing::Test {
protected:
    using Setup = FlightSetup;

    // The plane template once per skin the game's record sells, as the scene must list it.
    static std::string PlanePerSkin() {
        std::ifstream in(std::string(CONTRAIL_SOURCE_ASSETS) + "/ManageVariablesContainer.json");
        const size_t skins = nlohmann::json::parse(in).at("fields").at("cars").size();
        std::string list;
        for (size_t i = 0; i < skins; ++i) list += std::string(i ? ", " : "") + R"("plane")";
        return "[" + list + "]";
    }

    static std::string SceneText(const Setup& s) {
        const std::string spawn =
            "[" + std::to_string(s.spawn.x) + ", " + std::to_string(s.spawn.y) + ", 0]";
        const std::string cloudComponents =
            s.cloudsRetire ? R"([{"type": "P_CloudController"}])" : "[]";
        auto pickUp = [](const std::string& name, const std::string& tag) {
            return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "active": false,
                "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.2}]})";
        };
        return R"({
          "templates": [
            {"name": "plane", "tag": "Player", "components": [
              {"type": "CarController", "shieldChildObj": "./Shield", "audioFX": ".#1"},
              {"type": "Rigidbody2D"},
              {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
              {"type": "AudioSource", "loop": true},
              {"type": "AudioSource"}],
             "children": [{"name": "Shield", "active": false, "components": [
              {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.65}]}]},
            {"name": "cloud", "active": false, "components": )" +
               cloudComponents + R"(}
          ],
          "objects": [
            {"name": "GameManager", "components": [
              {"type": "GameManager", "vars": "ManageVariablesContainer"}]},
            {"name": "Spawner", "position": )" +
               spawn + R"(, "components": [{"type": "CarSpawner", "carsPrefabs": )" +
               PlanePerSkin() + R"(}]},
            {"name": "Pools", "components": [{"type": "P_ObjectPooling", "clouds": ["cloud"]}]},
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "P_CameraFollow"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Joystick", "components": [
                {"type": "RectTransform", "size": [400, 400]}, {"type": "Joystick"}]}]},
            )" +
               pickUp("Star", "Score") + ",\n" + pickUp("Speed1", "SpeedPickUp") + ",\n" +
               pickUp("Speed2", "SpeedPickUp") + ",\n" + pickUp("Shield1", "ShieldPickUp") + ",\n" +
               pickUp("Shield2", "ShieldPickUp") + R"(
          ]
        })";
    }

    // Loads the scene, sets the run on and spawns the plane (its start hook runs in the
    // first frame, which `StartRun` also steps).
    void Load() { Load(Setup{}); }
    void Load(const Setup& s) {
        driver.LoadSceneText(SceneText(s));
        gm = GameManager::instance.get();
        GameObject* standIns = driver.scene().CreateObject("StandIns");
        standIns->SetActive(false);
        gui = standIns->AddComponent<P_GuiManager>();
        gui->starCountText = standIns->AddComponent<Text>();
        gui->timeText = standIns->AddComponent<Text>();
        spawner = standIns->AddComponent<P_Spawner>();
        P_GuiManager::instance = gui;
        P_Spawner::instance = spawner;
        pool = P_ObjectPooling::instance.get();
    }
    void StartRun() {
        gui->GameStarted(true);
        CarSpawner::instance->SpawnPlane();
        planeObject = driver.scene().Find("plane(Clone)");
        ASSERT_NE(planeObject, nullptr);
        plane = planeObject->GetComponent<CarController>();
        driver.Step(kDt);
    }
    // Puts a pick-up on the plane and steps until its contact is handled.
    void Collect(const std::string& name) {
        GameObject* item = driver.Find(name);
        item->transform().SetPosition(planeObject->transform().Position());
        item->SetActive(true);
        driver.Step(kDt, 2);
    }
    int ActiveClouds() const {
        int n = 0;
        for (auto& view : pool->Pools())
            if (std::string(view.name) == "clouds")
                for (auto& c : *view.list) n += c->ActiveInHierarchy();
        return n;
    }
    Vec3 PlanePos() const { return planeObject->transform().Position(); }

    // The joystick held at (h, v), or let go.
    void Hold(float h, float v) { driver.Stick(h, v); }
    void LetGo() { driver.Release(); }

    static constexpr float kDt = 0.02f;
    TestDriver driver;
    GameManager* gm = nullptr;
    P_GuiManager* gui = nullptr;
    P_Spawner* spawner = nullptr;
    P_ObjectPooling* pool = nullptr;
    GameObject* planeObject = nullptr;
    CarController* plane = nullptr;
};
