#pragma once
#include <string>

#include "platform/core/Vec.h"

/// What the player does this frame, as the hooks read it. Touch, mouse, keyboard, gamepad
/// and scripted input all arrive here through the same path.
class Input {
public:
    /// "Horizontal" or "Vertical": the on-screen joystick, the arrow keys, WASD and a
    /// gamepad's left stick together; the two axes form a vector inside the unit circle.
    /// Any other name reads 0.
    static float GetAxis(const std::string& name);
    /// Whether the primary pointer is held (a touch, the left mouse button, or a steering
    /// key or stick held). A press that landed on a button does not count.
    static bool PointerHeld();
    /// Whether the primary pointer was released this frame.
    static bool PointerReleasedThisFrame();
    /// The pointer's position on the canvas (1080 x 1920, y up).
    static Vec2 PointerPosition();
};
