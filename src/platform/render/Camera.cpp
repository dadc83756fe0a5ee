/*
 * Finds the scene's main camera and turns canvas points into world points.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/FieldCodec.h"
#include "platform/core/Scene.h"

void Camera::DescribeFields(FieldList<Camera>& f) {
    f.Field("halfHeight", &Camera::halfHeight);
    f.Field("background", &Camera::background);
}

Camera* Camera::Main() {
    return Scene::Current().FirstEnabled<Camera>();
}

Vec2 Camera::CanvasToWorld(Vec2 canvasPoint, Vec2 reference) const {
    const Vec2 eye = transform().Position().xy();
    if (halfHeight <= 0) return eye;
    // The tighter axis sets the scale. By default that is min(1080 / 6, 1920 / 10) = 180 canvas
    // units per world unit, so the point (1080, 960) lies 3 units right of the eye.
    const float perUnit = std::min(reference.x / ViewWidth(), reference.y / (2 * halfHeight));
    return eye + (canvasPoint - reference * 0.5f) * (1 / perUnit);
}
