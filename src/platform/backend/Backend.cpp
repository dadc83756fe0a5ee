#include "platform/backend/Backend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"

std::unique_ptr<Backend> Backend::Create(bool headless, const WindowOptions& window) {
    if (headless) return std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(window);
}

void Backend::Attach(Engine& engine) {
    engine.AddSystem(&input_);
    engine.AddSystem(&renderer_);
}

void Backend::Detach(Engine& engine) {
    engine.RemoveSystem(&renderer_);
    engine.RemoveSystem(&input_);
}
