#include "platform/ui/Joystick.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

void Joystick::DescribeFields(FieldList<Joystick>& f) {
    f.Field("range", &Joystick::range);
    f.Field("knob", &Joystick::knob);
}

void Joystick::SetValue(Vec2 v) {
    // A thumb past the ring reads as on the ring, in the direction it points.
    value_ = v.ClampedToUnit();
    if (knob && knob->IsLive()) {
        Vec2 at = value_ * range;
        if (auto* r = knob->GetComponent<RectTransform>())
            r->SetAnchoredPosition(at);
        else
            knob->transform().SetLocalPosition({at.x, at.y, knob->transform().LocalPosition().z});
    }
}

void Joystick::PointTo(Vec2 canvasPoint) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || range <= 0) return;
    RectTransform::Rect r = rect->CanvasRect();
    Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    SetValue((canvasPoint - centre) * (1 / range));
}

Vec2 Joystick::CanvasCentre() const {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return {};
    RectTransform::Rect r = rect->CanvasRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

Joystick* Joystick::Active() {
    return Scene::Current().FirstEnabled<Joystick>();
}

void Joystick::OnDisable() {
    // A hidden joystick lets go: it supplies nothing until it is grabbed again.
    SetValue({});
}
