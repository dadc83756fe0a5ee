#include "platform/render/Camera.h"

#include "platform/core/Scene.h"

void Camera::DescribeFields(FieldList<Camera>& f) {
    f.Field("halfHeight", &Camera::halfHeight);
    f.Field("background", &Camera::background);
}

Camera* Camera::Main() {
    for (Component* c : Scene::Current().Components())
        if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->IsLive() && cam->IsEnabled())
            return cam;
    return nullptr;
}
