#include "threats/EnemyController.h"

#include "config/ManageVariables.h"
#include "flow/P_GuiManager.h"
#include "flow/RunState.h"
#include "indicators/SignControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "progress/GameManager.h"
#include "threats/CarShield.h"
#include "threats/Explosions.h"
#include "threats/MissileTally.h"
#include "threats/P_ObjectPooling.h"

void EnemyController::DescribeFields(FieldList<EnemyController>& f) {
    f.Field("speed", &EnemyController::speed);
    f.Field("rotatingSpeed", &EnemyController::rotatingSpeed);
    f.Field("carTime", &EnemyController::carTime);
}

void EnemyController::BasicSettings() {
    carSign = P_ObjectPooling::instance ? P_ObjectPooling::instance->GetMissileSign() : nullptr;
    currentCarTime = carTime;
}

void EnemyController::OnEnable() {
    vars = LoadManageVariables();
}

void EnemyController::OnDisable() {
    // Back in the pool, the engine falls silent: the next launch starts it before the first
    // frame gives it its level, and a flight that ended beside the plane would be heard anew
    // at full strength wherever the missile comes back.
    if (audioS) audioS->SetVolume(0);
}

void EnemyController::OnStart() {
    audioS = GetComponent<AudioSource>();
    if (audioS && vars) audioS->clip = vars->enemyCarSound;
    target = Scene::Current().FindWithTag("Player");
    cameraObj = Scene::Current().FindWithTag("MainCamera");
    myBody = GetComponent<Rigidbody2D>();
    currentCarTime = carTime;
}

void EnemyController::OnFrame() {
    if (!RunIsOn()) {
        // Frozen where it is until the next scene.
        if (myBody) {
            myBody->SetVelocity({0, 0});
            myBody->SetAngularVelocity(0);
        }
        return;
    }
    if (carSign) SignControl();

    if (currentCarTime > 0) {
        currentCarTime -= Time::deltaTime();
    } else {
        if (carSign) carSign->SetActive(false);
        MissileTally::Ended(gameObject(), MissileEnd::fuel);
        Explode(ObjectDestroyed::enemyCar);
    }

    // Louder as it closes in; left unclamped for the audio layer.
    if (audioS && target) {
        Vec3 d = target->transform().Position() - transform().Position();
        audioS->SetVolume(0.5f / (d.x * d.x + d.y * d.y + d.z * d.z));
    }
}

void EnemyController::OnPhysicsStep() {
    if (!RunIsOn() || !myBody || !target) return;
    // u points from the plane to the missile; its cross product with the nose gives
    // rotatingSpeed * sin(bearing - heading): no turn dead ahead or dead astern.
    Vec2 u = (transform().Position().xy() - target->transform().Position().xy()).Normalized();
    Vec2 r = transform().Right();
    myBody->SetAngularVelocity((u.x * r.y - u.y * r.x) * rotatingSpeed);
    myBody->SetVelocity(r * speed);
}

void EnemyController::OnTrigger(Collider2D& other) {
    GameObject& hit = other.Owner();
    if (hit.tag == "Player") {
        // An earlier contact of this step already brought the plane down: nothing is left to
        // hit, and this missile freezes with the run.
        if (!hit.ActiveInHierarchy()) return;
        // A missile reaching the plane meets its raised shield first, whichever of the two
        // contacts the step listed first.
        if (CarShield* shield = CarShield::RaisedOn(hit)) {
            shield->Stop(gameObject());
            return;
        }
        hit.SetActive(false);
        if (GameManager::instance) GameManager::instance->isGameOver = true;
        if (P_GuiManager::instance) P_GuiManager::instance->GameOver();
        MissileTally::Ended(gameObject(), MissileEnd::plane);
        Explode(ObjectDestroyed::car);
    } else if (hit.tag == "Enemy") {
        if (carSign) carSign->SetActive(false);
        MissileTally::Ended(gameObject(), MissileEnd::missile);
        Explode(ObjectDestroyed::enemyCar);
    }
}

void EnemyController::SignControl() {
    ::SignControl(gameObject(), *carSign, cameraObj.get(), target.get());
}

void EnemyController::Explode(ObjectDestroyed obj) {
    PlaceExplosion(transform().Position(), obj);
    gameObject().SetActive(false);
}
