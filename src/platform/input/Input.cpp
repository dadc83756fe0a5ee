/*
 * Forwards each query to the InputSystem that is current at the moment of the call, so nothing is
 * cached here; while there is none, axes and position read zero and the pointer queries false.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

float Input::GetAxis(const std::string& name) {
    InputSystem* in = InputSystem::Current();
    if (!in) return 0;
    if (name == "Horizontal") return in->Axis(true);
    if (name == "Vertical") return in->Axis(false);
    return 0;
}

bool Input::PointerHeld() {
    InputSystem* in = InputSystem::Current();
    return in && in->PointerHeld();
}

bool Input::PointerReleasedThisFrame() {
    InputSystem* in = InputSystem::Current();
    return in && in->PointerReleasedThisFrame();
}

Vec2 Input::PointerPosition() {
    InputSystem* in = InputSystem::Current();
    return in ? in->PointerPosition() : Vec2{};
}
