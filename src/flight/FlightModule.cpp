/*
 * Makes the flight components known to the engine by name and adds a snapshot of the flight to the
 * engine's report. The snapshot is gathered by walking the scene's components on each call, so it
 * keeps no state of its own.
 */
#include "flight/FlightModule.h"

#include "flight/CameraShake.h"
#include "flight/CarController.h"
#include "flight/CarSpawner.h"
#include "flight/P_CameraFollow.h"
#include "flight/P_CloudController.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"

namespace {
// The plane (active or shot down) and the trail clouds out now.
void WriteFlight(nlohmann::json& r) {
    const CarController* plane = nullptr;
    int activeClouds = 0;
    for (const Component* c : Engine::Current().scene().Components()) {
        if (!c->IsLive()) continue;
        // The first live CarController found is the one reported, even when its object is
        // inactive.
        if (auto* car = dynamic_cast<const CarController*>(c); car && !plane) plane = car;
        // Clouds count only while active, because retired ones are merely deactivated and remain
        // in the scene.
        if (dynamic_cast<const P_CloudController*>(c) && c->gameObject().ActiveInHierarchy())
            ++activeClouds;
    }
    if (plane) {
        Vec3 p = plane->transform().Position();
        r["plane"] = {{"x", p.x},
                      {"y", p.y},
                      {"angle", plane->angle},
                      {"moveSpeed", plane->moveSpeed},
                      {"active", plane->gameObject().ActiveInHierarchy()},
                      {"shield", plane->shieldChildObj != nullptr &&
                                     plane->shieldChildObj->ActiveInHierarchy()}};
    } else {
        // Writes an explicit null, so the "plane" key is present whether or not a plane exists.
        r["plane"] = nullptr;
    }
    r["activeClouds"] = activeClouds;
}
}  // namespace

void RegisterFlightModule() {
    ComponentRegistry::Register<CarSpawner>("CarSpawner");
    ComponentRegistry::Register<CarController>("CarController");
    ComponentRegistry::Register<P_CameraFollow>("P_CameraFollow");
    ComponentRegistry::Register<CameraShake>("CameraShake");
    ComponentRegistry::Register<P_CloudController>("P_CloudController");
    Report::AddWriter(WriteFlight);
}
