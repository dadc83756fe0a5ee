#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "threats/ObjectDestroyed.h"

class AudioSource;
class ParticleEffect;
class ManageVariables;

// A pooled explosion: plays its effect and the sound of what was destroyed, and goes back
// to the pool 4.5 seconds later. The plane's explosion mutes the game after two seconds.
class P_ExplosionController : public Component {
public:
    AudioSource* audioS = nullptr;
    ParticleEffect* effect = nullptr;
    // The effect draws itself, so it is also its own particle renderer.
    ParticleEffect* explosionMat = nullptr;
    ManageVariables* vars = nullptr;

    // Called right after the explosion was taken from the pool, placed and activated.
    void BasicSettings(ObjectDestroyed obj);

    static void DescribeFields(FieldList<P_ExplosionController>& f);

private:
    void OnEnable() override;
    void OnStart() override;
    void StopSound();
    Routine DeactivateObj();
};

/// Explosions set off so far, for the run report.
long ExplosionsPlayed();
