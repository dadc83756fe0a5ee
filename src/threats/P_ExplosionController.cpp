#include "threats/P_ExplosionController.h"

#include "config/ManageVariables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/ParticleEffect.h"

void P_ExplosionController::DescribeFields(FieldList<P_ExplosionController>& f) {
    f.Invokable("StopSound", &P_ExplosionController::StopSound);
}

namespace {
// This run's explosions, for the run report.
struct Tally {
    long played = 0;
};
Tally& Counts() {
    return Engine::Current().report().Get<Tally>();
}
// How long an explosion stays out before it returns to the pool, and the delay between the
// plane's explosion and the silence that follows it.
constexpr float kLifetime = 4.5f;
constexpr float kSilenceAfter = 2;
}  // namespace

long ExplosionsPlayed() {
    return Counts().played;
}

void P_ExplosionController::OnEnable() {
    vars = LoadManageVariables();
}

void P_ExplosionController::OnStart() {
    effect = GetComponent<ParticleEffect>();
    audioS = GetComponent<AudioSource>();
    explosionMat = effect;
    if (explosionMat && vars) explosionMat->SetTexture(vars->explosionEffect);
}

void P_ExplosionController::BasicSettings(ObjectDestroyed obj) {
    // At an explosion's first use this runs before its start hook.
    audioS = GetComponent<AudioSource>();
    effect = GetComponent<ParticleEffect>();
    ++Counts().played;
    if (effect && !effect->IsPlaying()) effect->Play();
    switch (obj) {
        case ObjectDestroyed::enemyCar:
            if (audioS && vars) audioS->PlayOneShot(vars->enemyExplosionSound);
            break;
        case ObjectDestroyed::car:
            if (audioS && vars) audioS->PlayOneShot(vars->carExplosionSound);
            Invoke("StopSound", kSilenceAfter);
            break;
    }
    StartRoutine(DeactivateObj());
}

void P_ExplosionController::StopSound() {
    AudioListener::SetGlobalVolume(0);
}

Routine P_ExplosionController::DeactivateObj() {
    co_await WaitForSeconds(kLifetime);
    gameObject().SetActive(false);
}
