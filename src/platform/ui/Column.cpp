#include "platform/ui/Column.h"

#include <stdexcept>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

Column::Column(const Column& other)
    : Component(other), items(other.items), spacing(other.spacing) {}

void Column::DescribeFields(FieldList<Column>& f) {
    f.Field("items", &Column::items);
    f.Field("spacing", &Column::spacing);
}

void Column::OnEnable() {
    Layout();
}

void Column::OnStart() {
    Layout();
}

void Column::Layout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) throw std::logic_error("a Column needs a RectTransform on its object");
    std::vector<RectTransform*> rects;
    for (GameObject* item : items) {
        auto* rect = item ? item->GetComponent<RectTransform>() : nullptr;
        if (!rect || item->Parent() != &gameObject())
            throw std::logic_error(
                "a Column's items are children of its object with a RectTransform");
        rects.push_back(rect);
    }
    if (!measured_) {
        measured_ = true;
        for (RectTransform* rect : rects) placedAt_.push_back(rect->AnchoredPosition());
        size_ = own->Size();
    }

    // Room taken out above each item, and in all.
    float removed = 0;
    std::vector<float> above;
    for (size_t i = 0; i < items.size(); ++i) {
        above.push_back(removed);
        if (!items[i]->ActiveSelf()) removed += rects[i]->Size().y + spacing;
    }
    own->SetSize({size_.x, size_.y - removed});
    // Each item keeps its distance from the object's top edge, less the room removed above
    // it. The top edge comes down by (1 - pivot) of all the room removed and an item's anchor,
    // at height `a` of the object, by (a - pivot) of it: together, (1 - a).
    for (size_t i = 0; i < items.size(); ++i) {
        const float a = rects[i]->anchor.y;
        rects[i]->SetAnchoredPosition(
            {placedAt_[i].x, placedAt_[i].y + above[i] - removed * (1 - a)});
    }
}
