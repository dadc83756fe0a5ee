#include "threats/CarShield.h"

#include "platform/physics/Collider2D.h"
#include "threats/EnemyController.h"
#include "threats/Explosions.h"

void CarShield::OnTrigger(Collider2D& other) {
    GameObject& missile = other.Owner();
    if (missile.tag != "Enemy") return;
    missile.SetActive(false);
    CountMissileExploded(MissileEnd::shield);
    PlaceExplosion(transform().Position(), ObjectDestroyed::enemyCar);
    gameObject().SetActive(false);
}
