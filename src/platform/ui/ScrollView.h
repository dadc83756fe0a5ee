#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/RectTransform.h"

/// A horizontal scroll view: dragging inside its rectangle moves `content` sideways; on
/// release the content keeps moving with inertia (slowing by `decelerationRate` per
/// second) and springs back within bounds (elastic) when dragged past an end.
class ScrollView : public Component {
public:
    RectTransform* content = nullptr;
    bool inertia = true;
    /// Fraction of velocity kept after one second.
    float decelerationRate = 0.135f;
    /// Seconds the elastic spring takes to settle.
    float elasticity = 0.1f;

    /// Drags the content by `dx` canvas units (as a pointer drag would).
    void DragBy(float dx);
    void BeginDrag();
    void EndDrag();
    bool IsDragging() const { return dragging_; }
    float Velocity() const { return velocity_; }

    static void DescribeFields(FieldList<ScrollView>& f);

private:
    void OnFrame() override;

    bool dragging_ = false;
    float velocity_ = 0;
    float dragDelta_ = 0;
};
