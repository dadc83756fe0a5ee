#pragma once
#include "platform/core/Component.h"

/// Holds the camera exactly over its target every frame, keeping the camera's own z.
class P_CameraFollow : public Component {
public:
    static inline Ref<P_CameraFollow> instance;

    /// The object followed (the plane); empty until the plane is spawned.
    GameObject* Target() const { return target.get(); }
    void Target(GameObject* followed) { target = followed; }

private:
    void OnCreate() override;
    void OnFrame() override;

    Ref<GameObject> target;
};
