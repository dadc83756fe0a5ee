#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

class Scene;

/// The root of a UI tree: its object's subtree is laid out in canvas units (a
/// `referenceResolution` rectangle, 1080 x 1920 by default, y up) and drawn over the world,
/// scaled into the 9:16 area of the screen. Higher sorting orders draw on top.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;

    /// Every active object under every active canvas, in drawing order (canvases by sorting
    /// order, then scene order; parents before children).
    static void ForEachDrawn(const Scene& scene, const std::function<void(GameObject&)>& visit);
    /// The top-most interactable widget (Button, ScrollView or Joystick) whose rectangle
    /// holds `canvasPoint`, or the Image that blocks the pointer there: the last drawn wins.
    /// nullptr over empty space.
    static Component* HitTest(const Scene& scene, Vec2 canvasPoint);

    static void DescribeFields(FieldList<Canvas>& f);
};
