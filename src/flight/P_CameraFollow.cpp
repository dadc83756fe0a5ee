/*
 * Copies the target's x and y to the camera each frame, and leaves the camera where it is while
 * there is no target.
 */
#include "flight/P_CameraFollow.h"

#include "platform/core/Singleton.h"

void P_CameraFollow::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void P_CameraFollow::OnFrame() {
    GameObject* followed = target.get();
    if (!followed) return;
    Vec3 t = followed->transform().Position();
    transform().SetPosition({t.x, t.y, transform().Position().z});
}
