#pragma once
#include "platform/core/Component.h"

class ManageVariables;
class SpriteRenderer;

/// A trail cloud: takes one of the four cloud pictures at its first activation and retires
/// (deactivates, back to the pool) once the plane is 9 units away in x or 12 in y.
class P_CloudController : public Component {
public:
    /// The plane (the object tagged "Player"), found at start.
    Ref<GameObject> target;
    /// The cloud's own sprite renderer, fetched at start.
    SpriteRenderer* cloudImg = nullptr;
    ManageVariables* vars = nullptr;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
};
