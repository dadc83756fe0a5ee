#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/render/ScreenLayout.h"

class Scene;

/// The root of a UI tree: its object's subtree is laid out in canvas units (a
/// `referenceResolution` rectangle, 1080 x 1920 by default, y up) and drawn over the world,
/// scaled into the 9:16 area of the screen. Higher sorting orders draw on top.
/// A canvas placed in the banner strip is drawn instead into a strip of its own across the
/// screen's top or bottom edge, outside the 9:16 area, which shrinks to leave room for it
/// while that canvas is shown (see ScreenLayout); its units are the strip's 1080 x 120. It
/// takes no presses.
class Canvas : public Component {
public:
    enum class Placement { area, topStrip, bottomStrip };

    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;
    Placement placement = Placement::area;
    /// Filled over the whole part of the screen the canvas is drawn into, under its widgets
    /// (the strip's full width); none while transparent.
    Rgba32 background{0, 0, 0, 0};

    bool InStrip() const { return placement != Placement::area; }

    /// Every active object under every active canvas of the 9:16 area (strip canvases when
    /// `strip`), in drawing order (canvases by sorting order, then scene order; parents
    /// before children).
    static void ForEachDrawn(const Scene& scene, const std::function<void(GameObject&)>& visit,
                             bool strip = false);
    /// The strip a shown canvas claims for itself (the first one found), or none.
    static ScreenLayout::Strip ShownStrip(const Scene& scene);
    /// The top-most interactable widget (Button, ScrollView or Joystick) whose rectangle
    /// holds `canvasPoint`, or the Image that blocks the pointer there: the last drawn wins.
    /// nullptr over empty space.
    static Component* HitTest(const Scene& scene, Vec2 canvasPoint);

    static void DescribeFields(FieldList<Canvas>& f);
};
