/*
 * Runs the shake off one countdown: ShakeCamera sets step size and time, and OnFrame either takes
 * a random step or eases towards the position OnStart recorded.
 */
#include "flight/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"

void CameraShake::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void CameraShake::OnStart() {
    defaultPos = transform().Position();
}

void CameraShake::ShakeCamera(float shakePwr, float shakeDur) {
    shakeAmount = shakePwr;
    shakeTimer = shakeDur;
}

void CameraShake::OnFrame() {
    Vec3 p = transform().Position();
    if (shakeTimer >= 0) {
        // Offsets add to the current position, so successive frames wander.
        Vec2 o = Random::InsideUnitCircle();
        transform().SetPosition({p.x + o.x * shakeAmount, p.y + o.y * shakeAmount, p.z});
        shakeTimer -= Time::deltaTime();
    } else {
        // Starting 1 unit off, the object is 0.8 off after one frame and 0.64 after two.
        transform().SetPosition(p + (defaultPos - p) * 0.2f);
    }
}
