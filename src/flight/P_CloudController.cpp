/*
 * Picks a cloud's picture once at start, then checks each frame whether the plane has left it
 * behind.
 */
#include "flight/P_CloudController.h"

#include <cmath>

#include "config/ManageVariables.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

void P_CloudController::OnEnable() {
    vars = LoadManageVariables();
}

void P_CloudController::OnStart() {
    target = Scene::Current().FindWithTag("Player");
    cloudImg = GetComponent<SpriteRenderer>();
    // Indexes the four pictures below, so the result must stay in 0 to 3: the upper bound is
    // excluded.
    const int i = Random::Range(0, 4);
    if (cloudImg && vars) {
        Sprite* const pictures[] = {vars->cloud1, vars->cloud2, vars->cloud3, vars->cloud4};
        cloudImg->SetSprite(pictures[i]);
    }
}

void P_CloudController::OnFrame() {
    if (!target) return;
    Vec3 c = transform().Position();
    Vec3 t = target->transform().Position();
    if (std::fabs(c.x - t.x) >= 9 || std::fabs(c.y - t.y) >= 12) gameObject().SetActive(false);
}
