#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/RectTransform.h"

/// A horizontal scroll view: dragging inside its rectangle moves `content` sideways; on
/// release the content keeps moving with inertia (slowing by `decelerationRate` per
/// second) and springs back within bounds (elastic) when dragged past an end. The bounds
/// keep the content covering `viewport` (the scroll view's own rectangle when unset).
class ScrollView : public Component {
public:
    RectTransform* content = nullptr;
    /// The visible window the content must cover; nullptr: this object's rectangle.
    RectTransform* viewport = nullptr;
    /// "elastic" (springs back past an end), "clamped" (stops at the ends) or
    /// "unrestricted" (no ends).
    std::string movementType = "elastic";
    bool inertia = true;
    /// Fraction of velocity kept after one second.
    float decelerationRate = 0.135f;
    /// Seconds the elastic spring takes to settle.
    float elasticity = 0.1f;
    /// Canvas units a Left or Right key moves the content (one carousel item); 0: the keys
    /// do not move it.
    float step = 0;

    /// Drags the content by `dx` canvas units (as a pointer drag would).
    void DragBy(float dx);
    void BeginDrag();
    void EndDrag();
    /// Moves the content by one `step` onto a whole step: direction +1 brings the next item
    /// on the right into view (the content goes left), -1 the one on the left. No move past
    /// an end.
    void Step(int direction);
    bool IsDragging() const { return dragging_; }
    /// Canvas units per second the content moves on its own (inertia, spring).
    float Velocity() const { return velocity_; }
    /// How far the content must move (canvas units) to be back within bounds when its
    /// anchored x is `x`; 0 when it is within them.
    float BoundsOffset(float x) const;

    static void DescribeFields(FieldList<ScrollView>& f);

private:
    void OnFrame() override;

    void TrackDragVelocity(float dt);
    float ViewWidth() const;

    bool dragging_ = false;
    float velocity_ = 0;
    float dragDelta_ = 0;
    // The content's x as the pointer alone would put it, before the rubber band at the ends.
    float rawX_ = 0;
};
