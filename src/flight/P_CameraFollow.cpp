#include "flight/P_CameraFollow.h"

void P_CameraFollow::OnCreate() {
    if (!instance) instance = this;
}

void P_CameraFollow::OnFrame() {
    GameObject* followed = target.get();
    if (!followed) return;
    Vec3 t = followed->transform().Position();
    transform().SetPosition({t.x, t.y, transform().Position().z});
}
