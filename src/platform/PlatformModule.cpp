#include "platform/PlatformModule.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

void RegisterPlatformModule() {
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<AudioSource>("AudioSource");

    Report::AddWriter([](nlohmann::json& r) {
        r["frames"] = Time::frameCount();
        r["seconds"] = Time::time();
        r["sceneLoads"] = Engine::Current().SceneLoads();
        if (PhysicsWorld* physics = PhysicsWorld::Current())
            r["triggerContacts"] = physics->ContactsDelivered();
        if (AudioSystem* audio = AudioSystem::Current()) r["soundsPlayed"] = audio->PlayCount();
    });
}
