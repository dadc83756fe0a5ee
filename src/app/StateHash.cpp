/*
 * Folds the clock, the random generator, the object tree and the save file into one number. The
 * order of the steps is part of the result, so reordering them changes every hash.
 */
#include "app/StateHash.h"

#include <cstdio>

#include "app/Fnv64.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/Storage.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"

namespace {
// Adds the object, then its components, then its children, depth first in their stored order.
void AddObject(Fnv64& h, const GameObject& o) {
    h.Add(o.name);
    h.Add(o.tag);
    h.AddValue(o.ActiveSelf());
    const Transform& t = o.transform();
    h.AddValue(t.LocalPosition());
    h.AddValue(t.LocalRotation());
    h.AddValue(t.LocalScale());
    for (const auto& c : o.Components()) {
        h.Add(c->ClassName());
        h.AddValue(c->IsEnabled());
        if (auto* text = dynamic_cast<const Text*>(c.get())) h.Add(text->text);
        if (auto* body = dynamic_cast<const Rigidbody2D*>(c.get())) h.AddValue(body->Velocity());
    }
    // The count marks where the children end, so moving an object from child to sibling changes
    // the hash.
    h.AddValue(o.ChildCount());
    for (int i = 0; i < o.ChildCount(); ++i) AddObject(h, *o.Child(i));
}
}  // namespace

uint64_t StateHash::Of(const Scene& scene, const std::string& dataDir) {
    Fnv64 h;
    h.AddValue(Time::time());
    h.AddValue(Time::frameCount());
    h.AddValue(Random::Peek());
    for (const auto& root : scene.Roots())
        if (!root->IsDestroyed()) AddObject(h, *root);
    auto save = storage::ReadWholeFile(dataDir + "/" + GameManager::kSaveFileName);
    // Keeps a missing save distinct from an empty one.
    h.AddValue(save.bytes.has_value());
    if (save.bytes) h.Add(*save.bytes);
    return h.Value();
}

std::string StateHash::Text(uint64_t hash) {
    // Sixteen digits and the closing null; 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
