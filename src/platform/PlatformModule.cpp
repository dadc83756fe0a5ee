#include "platform/PlatformModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"

void RegisterPlatformModule() {
    Report::AddWriter([](nlohmann::json& r) {
        r["frames"] = Time::frameCount();
        r["seconds"] = Time::time();
        r["sceneLoads"] = Engine::Current().SceneLoads();
    });
}
