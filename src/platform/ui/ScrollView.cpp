/*
 * Moves `content` sideways by dragging, by whole steps, or by itself frame after frame; its y is
 * left alone. During a drag DragBy sets the position and adds up the movement, which OnFrame turns
 * into a velocity. After EndDrag that velocity feeds the glide or the spring. BoundsOffset is the
 * one judge of the ends for all of these.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldCodec.h"
#include "platform/core/Time.h"

void ScrollView::DescribeFields(FieldList<ScrollView>& f) {
    f.Field("content", &ScrollView::content);
    f.Field("viewport", &ScrollView::viewport);
    f.Field("movementType", &ScrollView::movementType);
    f.Field("inertia", &ScrollView::inertia);
    f.Field("decelerationRate", &ScrollView::decelerationRate);
    f.Field("elasticity", &ScrollView::elasticity);
    f.Field("step", &ScrollView::step);
}

namespace {
// How far a pull of `overshoot` past an end shows: less and less the further it goes, never
// more than the view's width.
float RubberBand(float overshoot, float viewWidth) {
    if (viewWidth <= 0) return 0;
    // With a view 1000 wide, a pull of 100 shows as about 52 and one of 1000 as about 355.
    float shown = (1 - 1 / (std::fabs(overshoot) * 0.55f / viewWidth + 1)) * viewWidth;
    return overshoot < 0 ? -shown : shown;
}

// A critically damped spring from `current` toward `target` taking about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) by a polynomial.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}
}  // namespace

void ScrollView::Step(int direction) {
    if (!content || step <= 0 || dragging_) return;
    const float x = content->AnchoredPosition().x;
    // Rounds to the nearest whole step before moving: with step 300, x = -290 and direction 1, the
    // target is (-1 - 1) * 300 = -600.
    const float target = (std::round(x / step) - static_cast<float>(direction)) * step;
    // A step past an end is refused whole, not shortened; half a unit is let through.
    if (std::fabs(BoundsOffset(target)) > 0.5f) return;
    content->SetAnchoredPosition({target, content->AnchoredPosition().y});
    rawX_ = target;
    velocity_ = 0;
}

float ScrollView::BoundsOffset(float x) const {
    if (!content || movementType == "unrestricted") return 0;
    auto* own = GetComponent<RectTransform>();
    RectTransform* viewRect = viewport ? viewport : own;
    if (!viewRect) return 0;
    RectTransform::Rect view = viewRect->CanvasRect();
    RectTransform::Rect c = content->CanvasRect();
    // Tests the content as if it stood at `x`, without moving it.
    c.x += x - content->AnchoredPosition().x;
    // A content narrower than the view rests as if it were the view's width about its pivot.
    if (c.w < view.w) {
        c.x -= (view.w - c.w) * content->pivot.x;
        c.w = view.w;
    }
    // The content is now at least as wide as the view, so only one side can show a gap. The sign
    // is the way to move: a left edge 50 too far right gives -50.
    if (c.x > view.x) return view.x - c.x;
    if (c.x + c.w < view.x + view.w) return view.x + view.w - (c.x + c.w);
    return 0;
}

float ScrollView::ViewWidth() const {
    RectTransform* viewRect = viewport ? viewport : GetComponent<RectTransform>();
    return viewRect ? viewRect->CanvasRect().w : 0;
}

void ScrollView::BeginDrag() {
    if (!content) return;
    dragging_ = true;
    velocity_ = 0;
    dragDelta_ = 0;
    rawX_ = content->AnchoredPosition().x;
}

void ScrollView::DragBy(float dx) {
    if (!content) return;
    Vec2 at = content->AnchoredPosition();
    if (!dragging_) rawX_ = at.x;
    // The pointer's travel is summed apart from the shown position; otherwise the rubber band
    // would be applied again to its own result at each move.
    rawX_ += dx;
    float x = rawX_;
    if (movementType != "unrestricted") {
        float overshoot = -BoundsOffset(rawX_);
        if (overshoot != 0) {
            x = movementType == "elastic" ? rawX_ - overshoot + RubberBand(overshoot, ViewWidth())
                                          : rawX_ - overshoot;
        }
    }
    // Counts what the content really moved, so past an end the velocity is the slowed one.
    dragDelta_ += x - at.x;
    content->SetAnchoredPosition({x, at.y});
}

void ScrollView::TrackDragVelocity(float dt) {
    if (dt <= 0) return;
    float now = dragDelta_ / dt;
    // Blends toward the newest speed, by a fifth at dt = 0.02. Frames without movement pull it to
    // zero, so holding still before release leaves little glide.
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
    dragDelta_ = 0;
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    // Takes in movement made since the last frame, before the drag ends.
    if (dragDelta_ != 0) TrackDragVelocity(Time::deltaTime());
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollView::OnFrame() {
    float dt = Time::deltaTime();
    if (!content || dt <= 0) return;
    if (dragging_) {
        TrackDragVelocity(dt);
        return;
    }
    Vec2 at = content->AnchoredPosition();
    float x = at.x;
    float offset = BoundsOffset(x);
    // The spring comes before inertia and takes over its velocity, so a glide past an end turns
    // back smoothly.
    if (offset != 0 && movementType == "elastic") {
        float target = x + offset;
        x = SmoothDamp(x, target, velocity_, elasticity, dt);
        if (std::fabs(target - x) < 0.01f) {
            x = target;
            velocity_ = 0;
        }
    } else if (inertia && velocity_ != 0) {
        // The power of dt makes the slowing independent of frame rate: at 0.135, a speed of 1000
        // is 135 after one second.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_) < 1) velocity_ = 0;
        x += velocity_ * dt;
    } else {
        velocity_ = 0;
    }
    // Checked after the move, so a glide that crosses an end this frame is put back on it and
    // stops.
    if (movementType == "clamped") {
        float back = BoundsOffset(x);
        if (back != 0) {
            x += back;
            velocity_ = 0;
        }
    }
    if (x != at.x) content->SetAnchoredPosition({x, at.y});
}
