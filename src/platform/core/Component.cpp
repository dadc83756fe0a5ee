/*
 * Forwards timed calls and routines to the running engine, and lets the default frame and
 * physics-step hooks mark their class so that later passes leave it out.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"

// Owner and state flags keep their defaults, so a clone starts unattached and not yet created.
Component::Component(const Component& other) : Object(other), class_(other.class_) {}

Component::~Component() = default;

void Component::OnFrame() {
    if (!class_ || class_->noFrameHook) return;
    class_->noFrameHook = true;
    // The new version makes Engine::Refresh rebuild its lists before the next pass.
    ++ComponentClass::hookFlagsVersion;
}
void Component::OnPhysicsStep() {
    if (!class_ || class_->noPhysicsStepHook) return;
    class_->noPhysicsStepHook = true;
    ++ComponentClass::hookFlagsVersion;
}

const std::string& Component::ClassName() const {
    static const std::string unnamed = "Component";
    return class_ ? class_->name : unnamed;
}

void Component::Invoke(const std::string& method, float delay) {
    Engine::Current().Invoke(*this, method, delay, 0, false);
}

void Component::InvokeRepeating(const std::string& method, float delay, float interval) {
    Engine::Current().Invoke(*this, method, delay, interval, true);
}

void Component::StartRoutine(Routine routine) {
    Engine::Current().StartRoutine(*this, std::move(routine));
}
