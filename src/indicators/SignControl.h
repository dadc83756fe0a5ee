#pragma once
#include <string>

#include "platform/core/Object.h"

class GameObject;

/// The edge-indicator rule that missiles, stars and pick-ups run every frame. Whether
/// `object` is out of view, and along which axis, is judged against `camera` (in view:
/// |dx| < 3 and |dy| < 5); the side or corner the indicator goes to, and where, is judged
/// against `plane` (2.7 units left or right of it, 4.7 above or below, z 10). An object in
/// view hides the indicator; on exact boundaries nothing changes. Nothing happens while
/// `camera` or `plane` is missing.
void SignControl(const GameObject& object, GameObject& indicator, const GameObject* camera,
                 const GameObject* plane);

/// Looks `ref` up by tag (active objects only) while it is empty, so a holder that came
/// into being while its object was away finds it once it exists.
void LookUpIfMissing(Ref<GameObject>& ref, const std::string& tag);

/// Indicator activations the rule made so far (hidden to shown), for the run report.
long IndicatorsShown();
