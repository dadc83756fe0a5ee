/*
 * Steers the plane from the joystick and handles what it touches. OnFrame turns the joystick
 * vector into direction and angle, and OnPhysicsStep turns direction and moveSpeed into the body's
 * velocity. Both do nothing unless RunIsOn. Pick-ups change moveSpeed, the shield child or the
 * GameManager's counters, and OnFrame runs the boost clock that undoes the speed change. Clouds
 * come from the shared pool and are placed in a band around the plane.
 */
#include "flight/CarController.h"

#include <cmath>
#include <string>

#include "config/ManageVariables.h"
#include "flow/P_GuiManager.h"
#include "flow/RunState.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "progress/GameManager.h"
#include "threats/P_ObjectPooling.h"
#include "threats/P_Spawner.h"

void CarController::DescribeFields(FieldList<CarController>& f) {
    f.Field("shieldChildObj", &CarController::shieldChildObj);
    f.Field("moveSpeed", &CarController::moveSpeed);
    f.Field("speedPickUpBoost", &CarController::speedPickUpBoost);
    f.Field("speedBoostTime", &CarController::speedBoostTime);
    f.Field("audioFX", &CarController::audioFX);
}

void CarController::OnEnable() {
    vars = LoadManageVariables();
}

void CarController::OnStart() {
    // Must be read before a pick-up can raise moveSpeed, since SpeedBoostTime restores this value.
    defaultSpeed = moveSpeed;
    myBody = GetComponent<Rigidbody2D>();
    audioS = GetComponent<AudioSource>();
    if (audioS && vars) audioS->clip = vars->carSound;
    // Zero, not the spawn point: a spawn far from the origin trails a cloud at once.
    lastX = 0;
    lastY = 0;
    for (int i = 0; i < 3; ++i) SpawnCloud();
}

void CarController::OnFrame() {
    if (!RunIsOn()) return;
    if (speedBoostTimerOn) SpeedBoostTime();

    // The plane keeps the last vector given while the pointer is up.
    if (Input::PointerHeld()) {
        float h = Input::GetAxis("Horizontal");
        float v = Input::GetAxis("Vertical");
        direction = {h, v, 0};
        // Converts radians to degrees. Stick straight up (h 0, v 1) gives 90, and stick left (h
        // -1, v 0) gives 180.
        angle = std::atan2(v, h) * 57.29578f;
    }

    // Starting the clip again whenever it has ended keeps the engine sound going through the run.
    if (audioS && !audioS->IsPlaying()) audioS->Play();
    Movement();

    // One cloud per frame at most; only the axis whose test fired moves on.
    Vec3 p = transform().Position();
    if (std::fabs(lastX - p.x) >= 2) {
        SpawnCloud();
        lastX = p.x;
    } else if (std::fabs(lastY - p.y) >= 3) {
        SpawnCloud();
        lastY = p.y;
    }
}

void CarController::OnPhysicsStep() {
    if (!RunIsOn() || !myBody) return;
    myBody->SetVelocity({direction.x * moveSpeed, direction.y * moveSpeed});
}

void CarController::OnTrigger(Collider2D& other) {
    GameObject& obj = other.Owner();
    if (obj.tag == "Score") {
        GameManager& gm = *GameManager::instance;
        // GameOver shows currentStars * 2 as the star points, so the 2 here and the factor there
        // must change together.
        gm.currentScore += 2;
        gm.currentStars += 1;
        gm.AddStars(1);
        gm.Save();
        if (audioFX && vars) audioFX->PlayOneShot(vars->pickUpSound);
        if (P_GuiManager* gui = P_GuiManager::instance.get()) {
            if (gui->starCountText) gui->starCountText->SetText(std::to_string(gm.currentStars));
            // The score goes to timeText here because P_GuiManager rewrites that label only when a
            // whole second has passed.
            if (gui->timeText) gui->timeText->SetText(std::to_string(gm.currentScore));
        }
        obj.SetActive(false);
        if (P_Spawner* spawner = P_Spawner::instance.get()) spawner->currentPoints -= 1;
    } else if (obj.tag == "SpeedPickUp") {
        if (audioFX && vars) audioFX->PlayOneShot(vars->pickUpSound);
        // Boosts add up but the time does not: two pick-ups in a row take a speed of 2 to 4 with a
        // boost of 1, and the clock starts again at speedBoostTime.
        moveSpeed = moveSpeed + speedPickUpBoost;
        speedBoostTimerOn = true;
        currentSpeedBostTime = speedBoostTime;
        obj.SetActive(false);
    } else if (obj.tag == "ShieldPickUp") {
        if (audioFX && vars) audioFX->PlayOneShot(vars->pickUpSound);
        if (shieldChildObj) shieldChildObj->SetActive(true);
        obj.SetActive(false);
    }
}

void CarController::Movement() {
    // An unrotated plane points along +y while angle counts from +x, hence the quarter turn:
    // heading 90 gives rotation 0, heading 0 gives -90.
    transform().SetRotation(angle - 90);
}

// Does nothing when there is no pool or the pool hands out no cloud. The position is set before
// activation, so the cloud never appears at its old place.
void CarController::SpawnCloud() {
    P_ObjectPooling* pool = P_ObjectPooling::instance.get();
    GameObject* cloud = pool ? pool->GetClouds() : nullptr;
    if (!cloud) return;
    float x = randXPos();
    float y = randYPos();
    cloud->transform().SetPosition({x, y, 0});
    cloud->SetActive(true);
}

float CarController::randXPos() {
    float px = transform().Position().x;
    float r;
    // Draws again until the value is at least 3 from the plane. At px 10 the draw covers 2 to 18,
    // and what is kept lies in 2 to 7 or 13 to 18. The reach of 8 must stay below the 9 at which
    // P_CloudController retires a cloud.
    do r = Random::Range(px - 8, px + 8);
    while (std::fabs(px - r) < 3);
    return r;
}

float CarController::randYPos() {
    float py = transform().Position().y;
    float r;
    // The same scheme with a gap of 5 and a reach of 10, which stays below the retiring distance
    // of 12 in y.
    do r = Random::Range(py - 10, py + 10);
    while (std::fabs(py - r) < 5);
    return r;
}

void CarController::SpeedBoostTime() {
    if (currentSpeedBostTime > 0) {
        currentSpeedBostTime -= Time::deltaTime();
    } else {
        speedBoostTimerOn = false;
        // Drops all stacked boosts at once, on the first frame that finds the time used up.
        moveSpeed = defaultSpeed;
    }
}
