/*
 * Builds UI objects from code in the current scene: Label takes its object and rectangle from
 * Place, then adds the text to it.
 */
#include "platform/ui/UiParts.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ui_parts {

Sprite* UiSprite(const std::string& name) {
    return Engine::Current().resources().Get<Sprite>("sprites/ui/" + name);
}

GameObject* Place(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject* o = Scene::Current().CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchor = anchor;
    // Sharing the point makes `at` an edge-to-edge distance: with {0.5, 1} and {0, -20}, the
    // object's top edge lies 20 units below the parent's.
    rect->pivot = anchor;
    rect->size = size;
    rect->SetAnchoredPosition(at);
    return o;
}

Text* Label(GameObject* parent, const char* name, const std::string& text, Vec2 at, Vec2 size,
            int fontSize, Rgba32 color, bool bold) {
    GameObject* o = Place(parent, name, {0.5f, 0.5f}, at, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    // Each is one line: smaller, not wrapped onto the next, where a window is narrow.
    t->shrinkToFit = true;
    return t;
}

}  // namespace ui_parts
