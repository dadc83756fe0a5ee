#include "platform/backend/Backend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlHost.h"

std::unique_ptr<Backend> Backend::Create(bool headless, const WindowOptions& window) {
    if (headless) return std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(window);
}

void Backend::Attach(Engine& engine) {
    engine.AddSystem(&input_);
    engine.AddSystem(&renderer_);
    Host::Install(&host());
}

void Backend::Detach(Engine& engine) {
    if (Host::Current() == &host()) Host::Install(nullptr);
    engine.RemoveSystem(&renderer_);
    engine.RemoveSystem(&input_);
}

std::string Backend::DataFolder() {
    return SdlHost::PrefPath();
}
