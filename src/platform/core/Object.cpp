#include "platform/core/Object.h"

#include <vector>

namespace {
// Liveness without hashing: every live object holds a slot whose entry is its serial. A serial
// carries its slot in the low 32 bits and a never-repeating count above, so a reference checks
// one array entry, and a slot reused by a newer object never reads as the older one.
struct LiveTable {
    std::vector<uint64_t> serials;  // per slot: the serial of the live object holding it, or 0
    std::vector<uint32_t> freeSlots;
    uint64_t count = 1;
};
constexpr uint64_t kSlotMask = 0xffffffffu;

LiveTable& Table() {
    // Never freed, so objects that outlive static destruction can still release their slot.
    static LiveTable* table = new LiveTable;
    return *table;
}

uint64_t TakeSlot() {
    LiveTable& t = Table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.serials.size());
        t.serials.push_back(0);
    }
    uint64_t serial = (t.count++ << 32) | slot;
    t.serials[slot] = serial;
    return serial;
}

void ReleaseSlot(uint64_t serial) {
    LiveTable& t = Table();
    uint32_t slot = static_cast<uint32_t>(serial & kSlotMask);
    t.serials[slot] = 0;
    t.freeSlots.push_back(slot);
}
}  // namespace

Object::Object() : serial_(TakeSlot()) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    if (live_) ReleaseSlot(serial_);
}

void Object::MarkDestroyed() {
    if (!live_) return;
    live_ = false;
    ReleaseSlot(serial_);
}

bool Object::IsLive(const Object* object, uint64_t serial) {
    if (!object || serial == 0) return false;
    const LiveTable& t = Table();
    uint64_t slot = serial & kSlotMask;
    return slot < t.serials.size() && t.serials[slot] == serial;
}
