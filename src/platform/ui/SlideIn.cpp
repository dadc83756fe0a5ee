/*
 * Slides the parts in from an offset and fades the backdrop with them. Enabling records the rest
 * positions and backdrop alpha, locks the buttons and draws time zero; each frame then advances
 * the clock through Show, which hands over to Rest at the end. Disabling mid-way also calls Rest,
 * so the next enabling records true rest positions.
 */
#include "platform/ui/SlideIn.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// The runtime state keeps its defaults, so a copy counts as at rest until enabled.
SlideIn::SlideIn(const SlideIn& other)
    : Component(other),
      parts(other.parts),
      backdrop(other.backdrop),
      offset(other.offset),
      delay(other.delay),
      seconds(other.seconds) {}

void SlideIn::DescribeFields(FieldList<SlideIn>& f) {
    f.Field("parts", &SlideIn::parts);
    f.Field("backdrop", &SlideIn::backdrop);
    f.Field("offset", &SlideIn::offset);
    f.Field("delay", &SlideIn::delay);
    f.Field("seconds", &SlideIn::seconds);
}

void SlideIn::OnEnable() {
    // Where the parts stand now (at rest: it never stays hidden mid-way) is where they come
    // to rest.
    restAt_.clear();
    for (GameObject* part : parts) {
        auto* rect = part ? part->GetComponent<RectTransform>() : nullptr;
        // A part without a rectangle still gets an entry, because Place indexes restAt_ by part
        // number.
        restAt_.push_back(rect ? rect->AnchoredPosition() : Vec2{});
    }
    if (backdrop) backdropAlpha_ = backdrop->color.a;
    elapsed_ = 0;
    atRest_ = false;
    locked_.clear();
    for (GameObject* part : parts)
        if (part) Lock(*part);
    Show(0);
}

void SlideIn::OnDisable() {
    // Put away mid-way: it stands as the scene placed it until it shows again.
    if (!atRest_) Rest();
}

void SlideIn::OnFrame() {
    if (atRest_) return;
    elapsed_ += Time::deltaTime();
    Show(elapsed_);
}

void SlideIn::Lock(GameObject& object) {
    for (Button* b : object.GetComponents<Button>())
        if (b->interactable) {
            // Only buttons found interactable are listed, so Rest never enables one that was
            // already off.
            b->interactable = false;
            b->SetPressed(false);
            locked_.emplace_back(b);
        }
    for (int i = 0; i < object.ChildCount(); ++i) Lock(*object.Child(i));
}

void SlideIn::Show(float elapsed) {
    const float wait = std::max(delay, 0.0f);
    const float slide = std::max(seconds, 0.0f);
    if (elapsed >= wait + slide) {
        Rest();
        return;
    }
    // Ease out: fast at first, settling gently into place.
    const float t = slide > 0 ? std::clamp((elapsed - wait) / slide, 0.0f, 1.0f) : 1.0f;
    // With delay 0, seconds 0.5 and elapsed 0.25, t is 0.5 and away 0.125: an offset of -1920
    // leaves 240 units to go.
    Place(std::pow(1 - t, 3.0f));
    if (backdrop) backdrop->color.a = static_cast<uint8_t>(std::lround(backdropAlpha_ * t));
}

void SlideIn::Place(float away) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (auto* rect = parts[i] ? parts[i]->GetComponent<RectTransform>() : nullptr)
            rect->SetAnchoredPosition(restAt_[i] + offset * away);
}

void SlideIn::Rest() {
    Place(0);
    if (backdrop) backdrop->color.a = backdropAlpha_;
    for (Ref<Button>& b : locked_)
        if (b) b->interactable = true;
    locked_.clear();
    atRest_ = true;
}
