/*
 * Works out where a UI object stands in canvas units. CanvasRect and ContainerRect call each other
 * up the parents until a canvas or the top of the tree ends the climb. Nothing is kept between
 * calls, so a change to a parent shows in the next result.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
    f.Field("anchor", &RectTransform::anchor);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("size", &RectTransform::size);
    f.Field("stretch", &RectTransform::stretch);
}

Vec2 RectTransform::AnchoredPosition() const {
    return transform().LocalPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 local = transform().LocalPosition();
    // z is carried over, since only x and y are the anchored position.
    transform().SetLocalPosition({p.x, p.y, local.z});
}

namespace {
// The rectangle children of `object` are laid out in: its own when it has one, the whole
// canvas for a canvas, else its parent's shifted by the object's local position.
RectTransform::Rect ContainerRect(const GameObject* object) {
    if (!object) return {0, 0, 1080, 1920};
    if (auto* c = object->GetComponent<Canvas>())
        return {0, 0, c->referenceResolution.x, c->referenceResolution.y};
    if (auto* r = object->GetComponent<RectTransform>()) return r->CanvasRect();
    RectTransform::Rect outer = ContainerRect(object->Parent());
    Vec3 local = object->transform().LocalPosition();
    // Only the position shifts; this object's scale is not applied.
    return {outer.x + local.x, outer.y + local.y, outer.w, outer.h};
}
}  // namespace

RectTransform::Rect RectTransform::CanvasRect() const {
    const GameObject& self = gameObject();
    if (auto* c = self.GetComponent<Canvas>())
        return {0, 0, c->referenceResolution.x, c->referenceResolution.y};
    Rect parent = ContainerRect(self.Parent());
    Vec3 scale = transform().LocalScale();
    Vec2 offset = AnchoredPosition();
    float w, h;
    Vec2 at;  // where the pivot stands
    // Stretched, `anchor` is not used and half of `size` goes to each side: in a parent 1000 wide,
    // size.x 100 gives width 900 and, with no offset, a left edge at 50.
    if (stretch) {
        w = parent.w - size.x;
        h = parent.h - size.y;
        at = {parent.x + size.x * 0.5f + w * pivot.x + offset.x,
              parent.y + size.y * 0.5f + h * pivot.y + offset.y};
    } else {
        w = size.x;
        h = size.y;
        at = {parent.x + anchor.x * parent.w + offset.x, parent.y + anchor.y * parent.h + offset.y};
    }
    // Scaling comes after the pivot is placed, so the rectangle grows about its pivot.
    w *= scale.x;
    h *= scale.y;
    return {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
}
