/*
 * Finds the canvases a scene shows and walks their objects in drawing order, parents before
 * children. ForEachDrawn is the shared path: it filters and sorts the canvases, then visits each
 * subtree. HitTest runs over that same walk, so whatever it meets last lies on top. The list of
 * canvases is shared by all callers and kept between calls, which is why each use checks again
 * that a canvas is live and enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "platform/core/FieldCodec.h"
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
// The walk stops at an enabled canvas, as Visit reaches everything below it; a canvas nested there
// gets no entry and no sorting of its own. A disabled canvas does not stop the walk.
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

namespace {
// The scene's shown canvases in scene order. The walk down every object to find them is
// kept until the scene's tree changes: a sky full of missiles changes it rarely, and the
// screen's layout, the drawing and the pointer each ask every frame. A canvas destroyed
// since is left out at each use.
const std::vector<Canvas*>& ShownCanvases(const Scene& scene) {
    // One list serves whichever scene asked last, so both numbers must match before it is used
    // again.
    static uint64_t sceneSerial = 0, treeVersion = 0;
    static std::vector<Canvas*> canvases;
    if (scene.Serial() != sceneSerial || scene.TreeVersion() != treeVersion) {
        sceneSerial = scene.Serial();
        treeVersion = scene.TreeVersion();
        canvases.clear();
        for (auto& root : scene.Roots())
            if (!root->IsDestroyed()) FindCanvases(*root, canvases);
    }
    return canvases;
}

bool Shown(const Canvas& c) {
    return c.IsLive() && c.IsEnabled();
}
}  // namespace

void Canvas::ForEachDrawn(const Scene& scene, const std::function<void(GameObject&)>& visit,
                          bool strip) {
    // A copy, because sorting must not disturb the kept scene order and `visit` may come back
    // here: FocusNavigator calls HitTest from inside its own walk.
    std::vector<Canvas*> canvases;
    for (Canvas* c : ShownCanvases(scene))
        if (Shown(*c) && c->InStrip() == strip) canvases.push_back(c);
    // Stable, so equal orders keep scene order: orders 1, 0, 1 draw as the second, the first, then
    // the third.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) Visit(c->gameObject(), visit);
}

ScreenLayout::Strip Canvas::ShownStrip(const Scene& scene) {
    // Scene order decides here; sortingOrder plays no part.
    for (Canvas* c : ShownCanvases(scene)) {
        if (!Shown(*c)) continue;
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
        // An object offers one widget at most, tried in this order. A button that is disabled or
        // not interactable falls through to the next kinds, and if none fits, the hit from further
        // below stands.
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
