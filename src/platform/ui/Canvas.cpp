#include "platform/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

void Canvas::DescribeFields(FieldList<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
void FindCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.ActiveSelf()) return;
    if (auto* c = object.GetComponent<Canvas>(); c && c->IsEnabled()) {
        out.push_back(c);
        return;
    }
    for (int i = 0; i < object.ChildCount(); ++i) FindCanvases(*object.Child(i), out);
}

void Visit(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), visit);
}
}  // namespace

void Canvas::ForEachDrawn(const Scene& scene, const std::function<void(GameObject&)>& visit,
                          bool strip) {
    std::vector<Canvas*> canvases;
    for (auto& root : scene.Roots())
        if (!root->IsDestroyed()) FindCanvases(*root, canvases);
    std::erase_if(canvases, [&](Canvas* c) { return c->InStrip() != strip; });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) Visit(c->gameObject(), visit);
}

ScreenLayout::Strip Canvas::ShownStrip(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (auto& root : scene.Roots())
        if (!root->IsDestroyed()) FindCanvases(*root, canvases);
    for (Canvas* c : canvases) {
        if (c->placement == Placement::topStrip) return ScreenLayout::Strip::top;
        if (c->placement == Placement::bottomStrip) return ScreenLayout::Strip::bottom;
    }
    return ScreenLayout::Strip::none;
}

Component* Canvas::HitTest(const Scene& scene, Vec2 canvasPoint) {
    Component* hit = nullptr;
    ForEachDrawn(scene, [&](GameObject& object) {
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect || !rect->CanvasRect().Contains(canvasPoint)) return;
        if (auto* b = object.GetComponent<Button>(); b && b->IsEnabled() && b->interactable)
            hit = b;
        else if (auto* s = object.GetComponent<ScrollView>(); s && s->IsEnabled())
            hit = s;
        else if (auto* j = object.GetComponent<Joystick>(); j && j->IsEnabled())
            hit = j;
        else if (auto* i = object.GetComponent<Image>(); i && i->IsEnabled() && i->blocksPointer)
            hit = i;
    });
    return hit;
}
