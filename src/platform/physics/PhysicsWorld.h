#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Vec.h"

class b2World;
class b2Body;
class Collider2D;
class Rigidbody2D;

/// The 2D physics of the scene: a Box2D world with zero gravity that moves the objects
/// carrying a Rigidbody2D and reports trigger contacts. Each fixed step:
///   1. bodies whose object was moved by game code are teleported to it;
///   2. colliders without a Rigidbody2D follow their object's world transform;
///   3. the world steps (8 velocity, 3 position iterations);
///   4. the objects' poses become their bodies' (a root object reads its body when next
///      asked for; one under another object is placed at once, relative to its parent);
///   5. contacts that began during the step are delivered, in the order Box2D found them,
///      to the trigger hooks of both objects (each side only if its object is still active
///      in the scene when its turn comes).
/// An object's shapes never touch those of its own ancestors.
/// Create it after the Engine and before the scene loads; add it with Engine::AddSystem.
/// It must not outlive the Engine's running (its bodies point at the scene's components).
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world bodies join, or nullptr when none exists.
    static PhysicsWorld* Current() { return current_; }

    void PhysicsStep(float dt) override;
    void SceneUnloaded() override;

    /// The Box2D world (for the physics layer, tests and benchmarks).
    b2World& world() { return *world_; }
    /// Bodies in the world: one per active Rigidbody2D and per active bodiless collider.
    int BodyCount() const;
    /// Trigger contacts delivered so far (each pair once).
    int64_t ContactsDelivered() const { return contactsDelivered_; }

    // ---- For Rigidbody2D and Collider2D ----
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);

private:
    class ContactQueue;
    class PartsFilter;
    struct Contact {
        Collider2D* a;
        Collider2D* b;
    };
    // A body in the world with what the steps read of it, side by side: teleports and the
    // placing of bodies under other objects walk these, not the Rigidbody2Ds.
    struct BodySlot {
        Rigidbody2D* rb;
        uint64_t rbSerial;  // to tell, once the world goes, whether the component still is
        b2Body* body;
        Transform* transform;
        uint64_t joinedStep;   // the world's step count when the body joined
        float joinedRotation;  // its object's world rotation in degrees then
        uint32_t seenVersion;  // pose version the body was last placed at
    };

    void AttachShape(Collider2D& collider, b2Body& body);
    void DetachFollower(Collider2D& collider);
    void SyncBodies();
    /// Adds the slots of the bodies on `object` and under it to due_.
    void CollectBodies(const GameObject& object);
    void SyncFollowers();
    void NoteNesting();
    void WriteBack();
    void Deliver();

    static inline PhysicsWorld* current_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactQueue> listener_;
    std::unique_ptr<PartsFilter> filter_;
    std::vector<BodySlot> bodies_;
    // Slots of the bodies whose object has a parent: placed right after each step.
    std::vector<size_t> nested_;
    uint64_t steps_ = 0;
    // The bodies in the world by their object, to find those under a moved object.
    std::unordered_multimap<const GameObject*, Rigidbody2D*> bodiesOn_;
    std::vector<Collider2D*> followers_;
    std::vector<GameObject*> moved_;  // scratch for SyncBodies
    std::vector<size_t> due_;
    std::vector<Contact> contacts_;
    std::vector<Contact> delivering_;
    int64_t contactsDelivered_ = 0;
    // The scene tree the view of nesting was taken from; a body or shape that joins or
    // leaves retakes it.
    uint64_t nestingScene_ = 0;
    uint64_t nestingTree_ = 0;
    bool partsChanged_ = true;
};
