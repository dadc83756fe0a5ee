/*
 * Makes the platform's components known by name and adds its figures to the program's report.
 * RegisterPlatformModule does both in one call: it registers each component class under a string,
 * then adds a writer that fills in the report's JSON object.
 */
#include "platform/PlatformModule.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Column.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/QuitButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/Text.h"

void RegisterPlatformModule() {
    // Each string is spelt like its class. It is the name the class is registered under, so
    // renaming a class need not change it, but changing the string does change the registered
    // name.
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<ScrollView>("ScrollView");
    ComponentRegistry::Register<Joystick>("Joystick");
    ComponentRegistry::Register<QuitButton>("QuitButton");
    ComponentRegistry::Register<SlideIn>("SlideIn");
    ComponentRegistry::Register<Column>("Column");

    // The writer captures nothing: it asks for time, engine, physics and audio when it is called,
    // so the figures are those of that moment and not of the registration.
    Report::AddWriter([](nlohmann::json& r) {
        r["frames"] = Time::frameCount();
        r["seconds"] = Time::time();
        r["programSeconds"] = Time::programTime();
        r["paused"] = Engine::Current().Paused();
        r["sceneLoads"] = Engine::Current().SceneLoads();
        // Without a physics world the key is left out rather than set to 0, and the same goes for
        // the sound count below, so a reader must allow for either being absent.
        if (PhysicsWorld* physics = PhysicsWorld::Current())
            r["triggerContacts"] = physics->ContactsDelivered();
        if (AudioSystem* audio = AudioSystem::Current()) r["soundsPlayed"] = audio->PlayCount();
    });
}
