/*
 * A shield and a missile end each other in Stop, which is reached from the shield's own trigger or
 * from EnemyController, which looks for a shield with RaisedOn when a missile meets the plane.
 */
#include "threats/CarShield.h"

#include "platform/physics/Collider2D.h"
#include "threats/EnemyController.h"
#include "threats/Explosions.h"
#include "threats/MissileTally.h"

CarShield* CarShield::RaisedOn(const GameObject& plane) {
    for (int i = 0; i < plane.ChildCount(); ++i) {
        GameObject* child = plane.Child(i);
        if (!child->ActiveInHierarchy()) continue;
        // Only direct children are searched, and a disabled CarShield on an active child does not
        // count as raised.
        if (auto* shield = child->GetComponent<CarShield>(); shield && shield->IsEnabled())
            return shield;
    }
    return nullptr;
}

void CarShield::OnTrigger(Collider2D& other) {
    GameObject& missile = other.Owner();
    if (missile.tag != "Enemy") return;
    Stop(missile);
}

void CarShield::Stop(GameObject& missile) {
    missile.SetActive(false);
    MissileTally::Ended(missile, MissileEnd::shield);
    PlaceExplosion(transform().Position(), ObjectDestroyed::enemyCar);
    gameObject().SetActive(false);
}
