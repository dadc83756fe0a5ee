#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// The on-screen joystick: a press inside its rectangle grabs the knob; dragging moves it up
/// to `range` canvas units from the centre. It supplies the axes "Horizontal" and
/// "Vertical" as one vector inside the unit circle: a drag past the ring keeps its direction
/// and reads as on the ring.
class Joystick : public Component {
public:
    float range = 150;
    /// The child object that shows the knob (moved with the deflection), or nullptr.
    GameObject* knob = nullptr;

    Vec2 Value() const { return value_; }
    /// Sets the deflection (as a drag would), shortened to length 1 if longer.
    void SetValue(Vec2 v);
    /// Deflects toward a pointer at `canvasPoint` (as a drag of the knob there would).
    void PointTo(Vec2 canvasPoint);
    /// The centre of the joystick's rectangle in canvas units.
    Vec2 CanvasCentre() const;

    /// The active joystick in the scene, or nullptr.
    static Joystick* Active();

    static void DescribeFields(FieldList<Joystick>& f);

private:
    void OnDisable() override;
    Vec2 value_{};
};
