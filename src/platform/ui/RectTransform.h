#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// Places a UI object in its parent's rectangle, in canvas units (the canvas is 1080 x 1920
/// with y up). The object's pivot stands at the anchor point of the parent's rectangle plus
/// the anchored position, which is the object's local position (x, y). `anchor` and `pivot`
/// go from (0, 0) at the bottom left to (1, 1) at the top right. With `stretch` on, the
/// rectangle fills the parent's, less `size` (as margins, negative grows).
class RectTransform : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    bool stretch = false;

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }

    /// The rectangle in canvas units: bottom-left corner and size.
    struct Rect {
        float x, y, w, h;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    Rect CanvasRect() const;

    static void DescribeFields(FieldList<RectTransform>& f);
};
