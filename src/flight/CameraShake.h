#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"

/// Shakes its object for a while with a random walk, then eases it back to where it stood
/// at start, a fifth of the remaining way per frame.
class CameraShake : public Component {
public:
    static inline Ref<CameraShake> instance;

    /// Seconds of shaking left; negative: not shaking.
    float shakeTimer = 0;
    /// Largest step of the random walk per frame, world units.
    float shakeAmount = 0;
    /// Rest position: the object's world position at start.
    Vec3 defaultPos{};

    /// Shakes with steps of up to `shakePwr` units for `shakeDur` seconds (restarts a shake
    /// already running).
    void ShakeCamera(float shakePwr, float shakeDur);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};
