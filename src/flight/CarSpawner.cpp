/*
 * Turns the selected skin number into a plane in the scene. At load, Validate compares the
 * template list with the skins in the configuration record, so that each skin number has a plane.
 * When a run starts, SpawnPlane asks GameManager for the skin, clones its template and passes the
 * clone to the spawner and the camera.
 */
#include "flight/CarSpawner.h"

#include <string>

#include "config/ManageVariables.h"
#include "flight/P_CameraFollow.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"
#include "progress/GameManager.h"
#include "threats/P_Spawner.h"

void CarSpawner::DescribeFields(FieldList<CarSpawner>& f) {
    f.Template("carsPrefabs", &CarSpawner::carsPrefabs);
}

void CarSpawner::Validate(LoadContext& ctx) const {
    // A skin without a plane could be bought and selected, and then Play would start nothing.
    const auto* record =
        dynamic_cast<const ManageVariables*>(ctx.LoadResource(kManageVariablesResource));
    // A resource of another class gives no skin list to compare with, so the check is skipped.
    if (!record) return;
    LoadContext* c = &ctx;
    const FieldWhere where = ctx.Where();
    // The templates are known once the whole file is read.
    ctx.Defer([this, c, where, skins = record->cars.size(), file = record->file] {
        // Puts back the place saved above, so that a failure is reported at this component.
        c->SetWhere(where);
        c->field += ".carsPrefabs";
        // Tested before the loop, which indexes the list up to skins - 1. Extra templates pass.
        if (carsPrefabs.size() < skins)
            c->Fail(std::to_string(carsPrefabs.size()) + " plane templates for the " +
                    std::to_string(skins) + " skins of cars in " + file +
                    "; each skin needs its own");
        for (size_t i = 0; i < skins; ++i)
            if (!carsPrefabs[i]) {
                // An empty third entry is reported at .carsPrefabs[2] as skin 2.
                c->field += '[';
                c->field += std::to_string(i);
                c->field += ']';
                c->Fail("no plane template for skin " + std::to_string(i) + " of cars in " + file);
            }
    });
}

void CarSpawner::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void CarSpawner::OnEnable() {
    vars = LoadManageVariables();
}

void CarSpawner::SpawnPlane() {
    // The selection when it is an owned skin, else the free one: a run always starts.
    const int skin = GameManager::instance->FlownSkin();
    // Covers a negative number, one past the end and an empty entry, as the template is
    // dereferenced below.
    if (skin < 0 || skin >= static_cast<int>(carsPrefabs.size()) || !carsPrefabs[skin]) {
        Log::Error("CarSpawner.SpawnPlane on '" + gameObject().Path() + "': selected skin " +
                   std::to_string(skin) + " is out of range of carsPrefabs (" +
                   std::to_string(carsPrefabs.size()) + " templates)");
        return;
    }
    GameObject* plane = Scene::Current().Instantiate(*carsPrefabs[skin], transform().Position(), 0);
    P_Spawner* spawner = P_Spawner::instance.get();
    // The spawner gets its target before StartSpawning, so the plane is known when launches begin.
    // Spawner and camera are both optional.
    if (spawner) spawner->Target(plane);
    if (P_CameraFollow* camera = P_CameraFollow::instance.get()) camera->Target(plane);
    if (spawner) spawner->StartSpawning();
}
