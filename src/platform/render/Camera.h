#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// The orthographic portrait camera: it looks down at its object's position with a view
/// `2 * halfHeight` world units high and `1.2 * halfHeight` wide (6 x 10 units by default).
/// That view is drawn at one scale into the 9:16 area of the screen (bars outside it), so
/// all of it shows on every screen, with a little more sky above and below.
class Camera : public Component {
public:
    float halfHeight = 5;
    Rgba32 background{110, 190, 240, 255};

    /// Width of the view in world units.
    float ViewWidth() const { return halfHeight * 1.2f; }

    /// The world point drawn at `canvasPoint` of the 9:16 area (a canvas of `reference`
    /// units, y up), by the same one scale the renderer draws the view at.
    Vec2 CanvasToWorld(Vec2 canvasPoint, Vec2 reference = {1080, 1920}) const;

    /// The camera drawing the scene (the first enabled one), or nullptr.
    static Camera* Main();

    static void DescribeFields(FieldList<Camera>& f);
};
