#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// The orthographic portrait camera: it looks down at its object's position with a view
/// `2 * halfHeight` world units high and 9:16 wide (6 x 10 units by default), letterboxed to
/// 9:16 on every screen.
class Camera : public Component {
public:
    float halfHeight = 5;
    Rgba32 background{110, 190, 240, 255};

    /// The camera drawing the scene (the first enabled one), or nullptr.
    static Camera* Main();

    static void DescribeFields(FieldList<Camera>& f);
};
