/*
 * The position is set before activation, so the explosion does not appear where it last went off;
 * BasicSettings comes last, since it starts timed work on the active object.
 */
#include "threats/Explosions.h"

#include "threats/P_ExplosionController.h"
#include "threats/P_ObjectPooling.h"

void PlaceExplosion(Vec3 position, ObjectDestroyed kind) {
    if (!P_ObjectPooling::instance) return;
    GameObject* explosion = P_ObjectPooling::instance->GetExplosion();
    if (!explosion) return;
    explosion->transform().SetPosition(position);
    explosion->SetActive(true);
    if (auto* controller = explosion->GetComponent<P_ExplosionController>())
        controller->BasicSettings(kind);
}
