#include "platform/core/Object.h"

#include <unordered_map>

namespace {
uint64_t g_nextSerial = 1;
std::unordered_map<const Object*, uint64_t>& LiveObjects() {
    static std::unordered_map<const Object*, uint64_t> live;
    return live;
}
}  // namespace

Object::Object() : serial_(g_nextSerial++) {
    LiveObjects()[this] = serial_;
}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    if (live_) LiveObjects().erase(this);
}

void Object::MarkDestroyed() {
    if (!live_) return;
    live_ = false;
    LiveObjects().erase(this);
}

bool Object::IsLive(const Object* object, uint64_t serial) {
    auto& live = LiveObjects();
    auto it = live.find(object);
    return it != live.end() && it->second == serial;
}
