#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
constexpr float kRadToDeg = 180.0f / b2_pi;
constexpr float kDegToRad = b2_pi / 180.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Grows whenever game code moves the object or any of its ancestors.
uint32_t PoseVersion(const Transform& t) {
    uint32_t v = t.Version();
    for (const GameObject* p = t.gameObject().Parent(); p; p = p->Parent())
        v += p->transform().Version();
    return v;
}

Vec2 AbsScale(const Transform& t) {
    Vec3 s = t.LossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

bool ReceivesContacts(const GameObject& object) {
    return !object.IsDestroyed() && object.ActiveInHierarchy();
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Transform::SetBodyPoseAt reads a body's pose as four floats: x, y, sine, cosine.
static_assert(offsetof(b2Transform, p) == 0 && offsetof(b2Vec2, y) == sizeof(float) &&
              offsetof(b2Transform, q) == 2 * sizeof(float) && offsetof(b2Rot, s) == 0 &&
              offsetof(b2Rot, c) == sizeof(float));

std::ptrdiff_t PoseAt(const b2Body& body) {
    return reinterpret_cast<const char*>(&body.GetTransform()) -
           reinterpret_cast<const char*>(&body);
}

void PlaceAtBody(const void* handle, Transform& t) {
    const auto& body = *static_cast<const b2Body*>(handle);
    const b2Transform& xf = body.GetTransform();
    t.SetPoseFromPhysics({{xf.p.x, xf.p.y}, body.GetAngle() * kRadToDeg, {xf.q.c, xf.q.s}});
}
}  // namespace

// Box2D calls this inside Step, while the world is locked: it only records the pairs.
class PhysicsWorld::ContactQueue : public b2ContactListener {
public:
    explicit ContactQueue(std::vector<Contact>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        out_.push_back({ColliderOf(a), ColliderOf(b)});
    }

private:
    std::vector<Contact>& out_;
};

// An object's shapes never touch those of its ancestors (the plane and its own shield).
class PhysicsWorld::PartsFilter : public b2ContactFilter {
public:
    // Whether any object with a shape in the world has a parent. Only then may a pair be an
    // object and its ancestor; otherwise the pair's objects need not be read at all.
    bool anyNested = true;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        if (!anyNested) return true;
        const GameObject& oa = ColliderOf(a)->Owner();
        const GameObject& ob = ColliderOf(b)->Owner();
        return !IsAncestor(oa, ob) && !IsAncestor(ob, oa);
    }

private:
    static bool IsAncestor(const GameObject& ancestor, const GameObject& of) {
        for (const GameObject* p = of.Parent(); p; p = p->Parent())
            if (p == &ancestor) return true;
        return false;
    }
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<ContactQueue>(contacts_)),
      filter_(std::make_unique<PartsFilter>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    // Bodies are moved by set velocities and teleports every step; a sleeping body would
    // miss contacts after a teleport.
    world_->SetAllowSleeping(false);
    Transform::SetPoseReader(&PlaceAtBody);
    current_ = this;
}

// The components may already be gone (the engine freed the scene without hooks), so only
// the world itself is released; it frees its bodies without calling anyone. Objects still
// there keep the pose their body had.
PhysicsWorld::~PhysicsWorld() {
    for (const BodySlot& slot : bodies_)
        if (Object::IsLive(slot.rb, slot.rbSerial)) slot.transform->FollowBody(nullptr);
    Transform::SetPoseReader(nullptr);
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    if (current_ == this) current_ = nullptr;
}

int PhysicsWorld::BodyCount() const {
    return world_->GetBodyCount();
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    Transform& t = rb.transform();
    Vec3 p = t.Position();
    b2BodyDef def;
    def.type = rb.kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = t.Rotation() * kDegToRad;
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    Transform::SetBodyPoseAt(PoseAt(*rb.body_));
    rb.index_ = bodies_.size();
    bodies_.push_back({&rb, rb.Serial(), rb.body_, &t, steps_, t.Rotation(), PoseVersion(t)});
    bodiesOn_.emplace(&rb.gameObject(), &rb);
    t.FollowBody(rb.body_);
    partsChanged_ = true;
    // Colliders that were enabled before the body carry their shapes over to it.
    for (Collider2D* c : rb.gameObject().GetComponents<Collider2D>()) {
        if (!c->IsEnabled()) continue;
        if (c->ownBody_) DetachFollower(*c);
        if (!c->fixture_) AttachShape(*c, *rb.body_);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // The object keeps the pose the body gave it, or follows another body of its own.
    Transform& t = rb.transform();
    if (t.FollowedBody() == rb.body_) {
        t.FollowBody(nullptr);
        auto [from, to] = bodiesOn_.equal_range(&rb.gameObject());
        for (auto it = from; it != to; ++it)
            if (it->second != &rb) t.FollowBody(it->second->body_);
    }
    partsChanged_ = true;
    b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRadToDeg;
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        ColliderOf(f)->fixture_ = nullptr;
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    bodies_[rb.index_] = bodies_.back();
    bodies_[rb.index_].rb->index_ = rb.index_;
    bodies_.pop_back();
    auto [from, to] = bodiesOn_.equal_range(&rb.gameObject());
    for (auto it = from; it != to; ++it)
        if (it->second == &rb) {
            bodiesOn_.erase(it);
            break;
        }
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.fixture_ || c.ownBody_) return;
    if (auto* rb = c.gameObject().GetComponent<Rigidbody2D>()) {
        // The body takes the shape when it joins the world.
        if (rb->body_) AttachShape(c, *rb->body_);
        return;
    }
    Transform& t = c.transform();
    Vec3 p = t.Position();
    b2BodyDef def;
    // Box2D reports no contact between two kinematic bodies: a trigger without a body is
    // dynamic (a sensor is never pushed, so it still goes only where its object goes) and
    // so also meets kinematic bodies. A solid one is kinematic, never pushed either.
    def.type = c.isTrigger ? b2_dynamicBody : b2_kinematicBody;
    def.position.Set(p.x, p.y);
    def.angle = t.Rotation() * kDegToRad;
    c.ownBody_ = world_->CreateBody(&def);
    c.placedAt_ = p.xy();
    c.placedAngle_ = t.Rotation();
    AttachShape(c, *c.ownBody_);
    c.followerIndex_ = followers_.size();
    followers_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.ownBody_) {
        DetachFollower(c);
    } else if (c.fixture_) {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }
}

void PhysicsWorld::AttachShape(Collider2D& c, b2Body& body) {
    partsChanged_ = true;
    c.builtScale_ = AbsScale(c.transform());
    c.fixture_ = c.CreateFixture(body, c.builtScale_);
    c.fixture_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&c);
}

void PhysicsWorld::DetachFollower(Collider2D& c) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.fixture_ = nullptr;
    Collider2D* last = followers_.back();
    followers_[c.followerIndex_] = last;
    last->followerIndex_ = c.followerIndex_;
    followers_.pop_back();
}

void PhysicsWorld::PhysicsStep(float dt) {
    SyncBodies();
    SyncFollowers();
    NoteNesting();
    contacts_.clear();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    WriteBack();
    Deliver();
}

void PhysicsWorld::SyncBodies() {
    // Only bodies whose object, or an object above it, game code moved can need a teleport;
    // they are placed in the order of the list of bodies, as a walk over all of them would.
    Engine::Current().scene().TakeMoved(moved_);
    due_.clear();
    for (const GameObject* o : moved_) CollectBodies(*o);
    std::sort(due_.begin(), due_.end());
    due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
    for (size_t i : due_) {
        BodySlot& slot = bodies_[i];
        const Transform& t = *slot.transform;
        uint32_t version = PoseVersion(t);
        if (version == slot.seenVersion) continue;
        slot.seenVersion = version;
        b2Body* body = slot.body;
        Vec3 p = t.Position();
        // A move that does not turn keeps the body's own angle: a round trip through
        // degrees would turn it a little. The turn the body last gave its object is its
        // own since it first stepped (teleports come only here, before the step).
        const float degrees = t.Rotation();
        const float given =
            slot.joinedStep == steps_ ? slot.joinedRotation : body->GetAngle() * kRadToDeg;
        const float angle = degrees == given ? body->GetAngle() : degrees * kDegToRad;
        body->SetTransform(b2Vec2(p.x, p.y), angle);
        // A new scale remakes the shapes at their new size.
        Vec2 scale = AbsScale(t);
        for (b2Fixture* f = body->GetFixtureList(); f;) {
            b2Fixture* next = f->GetNext();
            Collider2D* c = ColliderOf(f);
            if (!(c->builtScale_ == scale)) {
                body->DestroyFixture(f);
                AttachShape(*c, *body);
            }
            f = next;
        }
    }
}

void PhysicsWorld::CollectBodies(const GameObject& object) {
    auto [from, to] = bodiesOn_.equal_range(&object);
    for (auto it = from; it != to; ++it) due_.push_back(it->second->index_);
    for (int i = 0; i < object.ChildCount(); ++i) CollectBodies(*object.Child(i));
}

void PhysicsWorld::SyncFollowers() {
    for (Collider2D* c : followers_) {
        Transform& t = c->transform();
        Vec2 p = t.Position().xy();
        float angle = t.Rotation();
        if (!(p == c->placedAt_) || angle != c->placedAngle_) {
            c->placedAt_ = p;
            c->placedAngle_ = angle;
            c->ownBody_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
        }
        Vec2 scale = AbsScale(t);
        if (!(scale == c->builtScale_)) {
            c->ownBody_->DestroyFixture(c->fixture_);
            AttachShape(*c, *c->ownBody_);
        }
    }
}

void PhysicsWorld::NoteNesting() {
    // Objects change parents, and shapes come and go, only where the scene's tree changes.
    const Scene& scene = Engine::Current().scene();
    if (!partsChanged_ && scene.Serial() == nestingScene_ && scene.TreeVersion() == nestingTree_)
        return;
    partsChanged_ = false;
    nestingScene_ = scene.Serial();
    nestingTree_ = scene.TreeVersion();
    nested_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].rb->gameObject().Parent()) nested_.push_back(i);
    bool nested = !nested_.empty();
    for (const Collider2D* c : followers_) nested = nested || c->gameObject().Parent();
    filter_->anyNested = nested;
}

void PhysicsWorld::WriteBack() {
    ++steps_;
    Transform::BodiesMoved();
    // An object under another is placed relative to its parent's pose of this step, before
    // game code moves the parent; roots read their bodies when next asked for.
    for (size_t i : nested_) {
        const BodySlot& slot = bodies_[i];
        PlaceAtBody(slot.body, *slot.transform);
    }
}

void PhysicsWorld::Deliver() {
    // Hooks may deactivate objects (removing bodies) or activate others; the step's
    // contacts are taken out first, and each side is checked when its turn comes.
    delivering_.swap(contacts_);
    contacts_.clear();
    Engine& engine = Engine::Current();
    for (const Contact& contact : delivering_) {
        GameObject& a = contact.a->Owner();
        GameObject& b = contact.b->Owner();
        if (ReceivesContacts(a)) engine.SendTrigger(a, *contact.b);
        if (ReceivesContacts(b)) engine.SendTrigger(b, *contact.a);
        ++contactsDelivered_;
    }
    delivering_.clear();
}

void PhysicsWorld::SceneUnloaded() {
    // Objects of the old scene left the world in their disable hooks; no contact of theirs
    // may be delivered into the new scene.
    contacts_.clear();
    delivering_.clear();
}
