#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestDriver.h"

namespace {

// Records every trigger it receives; optionally switches an object off when hit, as a
// missile or the shield does.
class TriggerProbe : public Component {
public:
    std::string onHit;  // "", "deactivateSelf" or "deactivateOther"
    std::vector<std::string> hits;

    static void DescribeFields(FieldList<TriggerProbe>& f) {
        f.Field("onHit", &TriggerProbe::onHit);
    }

private:
    void OnTrigger(Collider2D& other) override {
        hits.push_back(other.Owner().name);
        if (onHit == "deactivateSelf") gameObject().SetActive(false);
        if (onHit == "deactivateOther") other.Owner().SetActive(false);
    }
};

// Adds "self<-other" to one log shared by every probe, to see the order across objects.
class OrderProbe : public Component {
public:
    static inline std::vector<std::string> log;
    static void DescribeFields(FieldList<OrderProbe>&) {}

private:
    void OnTrigger(Collider2D& other) override {
        log.push_back(gameObject().name + "<-" + other.Owner().name);
    }
};

constexpr float kStep = 0.02f;

class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() {
        ComponentRegistry::Register<TriggerProbe>("TriggerProbe");
        ComponentRegistry::Register<OrderProbe>("OrderProbe");
    }

    // An object at `x` with a probe and the given physics components.
    static std::string Obj(const std::string& name, float x, const std::string& physics,
                           const std::string& onHit = "", const std::string& children = "") {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0], "components": [)" + physics + R"(, {"type": "TriggerProbe", "onHit": ")" +
               onHit + R"("}], "children": [)" + children + "]}";
    }
    // Loads a scene of these objects into a fresh engine.
    void Load(const std::vector<std::string>& objects) {
        own_.reset();
        own_ = std::make_unique<TestDriver>();
        std::string list;
        for (auto& o : objects) list += (list.empty() ? "" : ",") + o;
        own_->LoadSceneText(R"({"objects": [)" + list + "]}");
    }
    std::vector<std::string>& Hits(const std::string& path) {
        return own_->Get<TriggerProbe>(path)->hits;
    }
    Rigidbody2D* Body(const std::string& path) { return own_->Get<Rigidbody2D>(path); }

    std::unique_ptr<TestDriver> own_;
    TestDriver& driver() { return *own_; }
};

const std::string kBody = R"({"type": "Rigidbody2D"})";
const std::string kKinematic = R"({"type": "Rigidbody2D", "kinematic": true})";
const std::string kTrigger = R"({"type": "CircleCollider2D", "radius": 0.5})";
const std::string kSolid = R"({"type": "CircleCollider2D", "radius": 0.5, "isTrigger": false})";

// Two bodies meet head on; each side hears of the other once, in the step after they touch.
TEST_F(PhysicsWorldTest, MeetingBodiesTriggerBothSidesOnce) {
    struct Case {
        const char* name;
        std::string mover;   // physics of the object flying in from x = -3
        std::string target;  // physics of the object standing at x = 0
    } cases[] = {
        {"trigger meets trigger", kBody + "," + kTrigger, kBody + "," + kTrigger},
        {"solid meets trigger", kBody + "," + kSolid, kBody + "," + kTrigger},
        {"body meets a collider without body", kBody + "," + kSolid, kTrigger},
        {"kinematic body meets a collider without body", kKinematic + "," + kTrigger, kTrigger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Obj("Mover", -3, c.mover), Obj("Target", 0, c.target)});
        Body("Mover")->SetVelocity({10, 0});
        // Surfaces 2 units apart at 10 units/s: they touch after 0.2 s (10 steps).
        driver().Step(kStep, 9);
        EXPECT_TRUE(Hits("Mover").empty());
        driver().Step(kStep, 3);
        EXPECT_EQ(Hits("Mover"), std::vector<std::string>{"Target"});
        EXPECT_EQ(Hits("Target"), std::vector<std::string>{"Mover"});
        // Still overlapping: no new contact.
        driver().Step(kStep, 2);
        EXPECT_EQ(Hits("Mover").size(), 1u);
    }
}

// Two solid shapes without a trigger pass no contact to the hooks.
TEST_F(PhysicsWorldTest, SolidAgainstSolidIsNoTrigger) {
    Load({Obj("A", -1.2f, kBody + "," + kSolid), Obj("B", 0, kBody + "," + kSolid)});
    Body("A")->SetVelocity({10, 0});
    driver().Step(kStep, 10);
    EXPECT_TRUE(Hits("A").empty());
    EXPECT_TRUE(Hits("B").empty());
}

// A collider on a child object (the plane's shield) follows its moving parent and reports
// as its own object.
TEST_F(PhysicsWorldTest, ChildColliderFollowsParentAndReportsAsItself) {
    std::string shield = Obj("Shield", 0, R"({"type": "CircleCollider2D", "radius": 1})");
    Load({Obj("Plane", -5, kBody + "," + R"({"type": "CircleCollider2D", "radius": 0.2})", "",
              shield),
          Obj("Missile", 0, kBody + "," + R"({"type": "CircleCollider2D", "radius": 0.2})")});
    Body("Plane")->SetVelocity({10, 0});
    // The shield's edge reaches the missile once the plane has flown 3.8 units (0.38 s).
    driver().Step(kStep, 18);
    EXPECT_TRUE(Hits("Missile").empty());
    driver().Step(kStep, 3);
    EXPECT_EQ(Hits("Missile"), std::vector<std::string>{"Shield"});
    EXPECT_EQ(Hits("Plane/Shield"), std::vector<std::string>{"Missile"});
    // An object's own parts do not touch each other.
    EXPECT_TRUE(Hits("Plane").empty());
    EXPECT_NEAR(driver().Find("Plane/Shield")->transform().Position().x,
                driver().Find("Plane")->transform().Position().x, 1e-4);
}

// Each side's hooks run only if its object is still active when its turn comes.
TEST_F(PhysicsWorldTest, DeactivationInATriggerHookStopsLaterDelivery) {
    struct Case {
        const char* onHit;
        size_t expectedDeliveries;
    } cases[] = {
        // Two missiles that touch both explode.
        {"deactivateSelf", 2},
        // The first side to hear switches the other off: the other hears nothing.
        {"deactivateOther", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onHit);
        Load({Obj("A", 0, kBody + "," + kTrigger, c.onHit),
              Obj("B", 0.5f, kBody + "," + kTrigger, c.onHit)});
        driver().Step(kStep);
        EXPECT_EQ(Hits("A").size() + Hits("B").size(), c.expectedDeliveries);
    }
}

// Velocities are in units per second, angular velocities in degrees per second.
TEST_F(PhysicsWorldTest, SetVelocitiesMoveAndTurnTheObject) {
    Load({Obj("A", 0, kBody + "," + kTrigger)});
    Rigidbody2D* body = Body("A");
    body->SetVelocity({2, -1});
    body->SetAngularVelocity(90);
    EXPECT_NEAR(body->AngularVelocity(), 90, 1e-3);
    driver().Step(kStep, 50);
    Transform& t = driver().Find("A")->transform();
    EXPECT_NEAR(t.Position().x, 2, 1e-3);
    EXPECT_NEAR(t.Position().y, -1, 1e-3);
    EXPECT_NEAR(t.Rotation(), 90, 1e-2);
    EXPECT_NEAR(t.Right().y, 1, 1e-4);
}

// Outside the world (its object switched off) a body keeps its velocities: those it had when
// it left and those set meanwhile, and it flies on with them when it comes back.
TEST_F(PhysicsWorldTest, VelocitiesAreKeptOutsideTheWorld) {
    Load({Obj("A", 0, kBody + "," + kTrigger)});
    Rigidbody2D* body = Body("A");
    GameObject* a = driver().Find("A");
    body->SetVelocity({2, -1});
    body->SetAngularVelocity(90);
    a->SetActive(false);
    EXPECT_NEAR(body->Velocity().x, 2, 1e-5);
    EXPECT_NEAR(body->AngularVelocity(), 90, 1e-3);
    a->SetActive(true);
    driver().Step(kStep, 25);
    EXPECT_NEAR(a->transform().Position().x, 1, 1e-3);
    EXPECT_NEAR(a->transform().Rotation(), 45, 1e-2);

    a->SetActive(false);
    body->SetVelocity({0, 4});
    body->SetAngularVelocity(-30);
    EXPECT_EQ(body->Velocity().y, 4);
    EXPECT_EQ(body->AngularVelocity(), -30);
    a->SetActive(true);
    driver().Step(kStep, 25);
    EXPECT_NEAR(a->transform().Position().y, -0.5f + 2, 1e-3);
    EXPECT_NEAR(a->transform().Rotation(), 45 - 15, 1e-2);
}

// Whether any shape's object has a parent is taken again when the tree changes: an object
// moved under another one stops touching it, with or without a body of its own.
TEST_F(PhysicsWorldTest, AnObjectMovedUnderAnotherStopsTouchingIt) {
    for (const std::string& child : {kTrigger, kBody + "," + kTrigger}) {
        SCOPED_TRACE(child);
        Load({Obj("A", 0, kBody + "," + kTrigger), Obj("B", 5, child)});
        driver().Step(kStep);
        GameObject* b = driver().Find("B");
        b->SetParent(driver().Find("A"));
        b->transform().SetPosition({0.2f, 0, 0});
        driver().Step(kStep, 3);
        EXPECT_TRUE(Hits("A").empty());
        EXPECT_TRUE(Hits("A/B").empty());
    }
}

// Placing an object moves its body: it goes on from there and touches what is there.
TEST_F(PhysicsWorldTest, SetPositionTeleportsTheBody) {
    Load({Obj("A", -10, kBody + "," + kTrigger), Obj("Star", 20, kTrigger)});
    Body("A")->SetVelocity({1, 0});
    driver().Step(kStep, 5);
    driver().Find("A")->transform().SetPosition({20, 0.3f, 0});
    driver().Step(kStep);
    EXPECT_NEAR(driver().Find("A")->transform().Position().x, 20.02f, 1e-4);
    EXPECT_EQ(Hits("A"), std::vector<std::string>{"Star"});
    // Moving a bodiless collider moves its shape too.
    driver().Find("Star")->transform().SetPosition({-50, 0, 0});
    driver().Step(kStep);
    driver().Find("A")->transform().SetPosition({-50, 0, 0});
    driver().Step(kStep);
    EXPECT_EQ(Hits("Star"), (std::vector<std::string>{"A", "A"}));
}

// Bodies are teleported when game code moves their object, an object above it, or gives it
// another parent; an object moved and then destroyed in the same frame is simply gone.
TEST_F(PhysicsWorldTest, EveryKindOfMoveReachesTheBodies) {
    Load({Obj("Root", 0, kBody + "," + kTrigger),
          Obj("Holder", 30, "{\"type\": \"TriggerProbe\"}", "",
              Obj("Mid", 0, "{\"type\": \"TriggerProbe\"}", "",
                  Obj("Child", 2, kBody + "," + kTrigger)))});
    GameObject* root = driver().Find("Root");
    GameObject* holder = driver().Find("Holder");
    auto bodyX = [&](const std::string& path) { return Body(path)->body()->GetPosition().x; };
    driver().Step(kStep);
    EXPECT_FLOAT_EQ(bodyX("Holder/Mid/Child"), 32);

    holder->transform().SetPosition({40, 0, 0});
    driver().Step(kStep);
    EXPECT_FLOAT_EQ(bodyX("Holder/Mid/Child"), 42);

    // Under the holder with its local pose kept: it stands where the holder is.
    root->SetParent(holder, false);
    driver().Step(kStep);
    EXPECT_FLOAT_EQ(bodyX("Holder/Root"), 40);

    driver().Find("Holder/Mid/Child")->transform().SetPosition({50, 0, 0});
    driver().Find("Holder/Mid")->transform().SetLocalScale({2, 2, 1});
    driver().scene().Destroy(holder);
    driver().Step(kStep, 2);
    EXPECT_EQ(driver().physics().BodyCount(), 0);
}

// A body's turned pose reads the same through the transform whichever side turned it last,
// on a root object and on a child, and a move that does not turn keeps the body's angle
// to the bit (a round trip through degrees would turn it).
TEST_F(PhysicsWorldTest, TheNoseFollowsTheTurnAndAMoveKeepsTheAngle) {
    Load({Obj("Root", 0, kBody + "," + kTrigger),
          Obj("Holder", 30, kTrigger, "", Obj("Child", 2, kBody + "," + kTrigger))});
    for (const char* path : {"Root", "Holder/Child"}) {
        SCOPED_TRACE(path);
        Rigidbody2D* body = Body(path);
        Transform& t = driver().Find(path)->transform();
        auto expectNoseAlong = [&](float degrees) {
            const float radians = degrees * 3.14159265f / 180;
            EXPECT_NEAR(t.Right().x, std::cos(radians), 1e-5);
            EXPECT_NEAR(t.Right().y, std::sin(radians), 1e-5);
            EXPECT_NEAR(t.Up().x, -std::sin(radians), 1e-5);
        };
        body->SetAngularVelocity(137);
        driver().Step(kStep, 7);
        expectNoseAlong(t.Rotation());
        const float angle = body->body()->GetAngle();
        t.SetPosition({t.Position().x + 1, 4, 0});
        body->SetAngularVelocity(0);
        driver().Step(kStep);
        EXPECT_EQ(body->body()->GetAngle(), angle);
        EXPECT_NEAR(t.Position().y, 4, 1e-5);
        t.SetRotation(-20);
        expectNoseAlong(-20);
        driver().Step(kStep);
        EXPECT_NEAR(body->body()->GetAngle(), -20 * 3.14159265f / 180, 1e-6);
        expectNoseAlong(t.Rotation());
    }
}

// An inactive object leaves the world: nothing touches it; back in, it stands where its
// object stands now.
TEST_F(PhysicsWorldTest, InactiveObjectLeavesTheWorld) {
    Load({Obj("A", 0, kBody + "," + kTrigger), Obj("Star", 5, kTrigger),
          Obj("Probe", 10, kBody + "," + kTrigger)});
    EXPECT_EQ(driver().physics().BodyCount(), 3);
    GameObject* a = driver().Find("A");
    GameObject* star = driver().Find("Star");
    a->SetActive(false);
    star->SetActive(false);
    EXPECT_EQ(driver().physics().BodyCount(), 1);
    driver().Find("Probe")->transform().SetPosition({0, 0, 0});
    driver().Step(kStep, 2);
    driver().Find("Probe")->transform().SetPosition({5, 0, 0});
    driver().Step(kStep, 2);
    EXPECT_TRUE(Hits("Probe").empty());

    a->transform().SetPosition({30, 0, 0});
    a->SetActive(true);
    star->SetActive(true);
    driver().Find("Probe")->transform().SetPosition({30, 0.2f, 0});
    driver().Step(kStep);
    EXPECT_EQ(Hits("Probe"), std::vector<std::string>{"A"});
    EXPECT_FLOAT_EQ(Body("A")->body()->GetPosition().x, 30);

    // A destroyed object's bodies leave at the end of the frame.
    driver().scene().Destroy(a);
    driver().scene().Destroy(star);
    driver().Step(kStep);
    EXPECT_EQ(driver().physics().BodyCount(), 1);
}

// After a step an object stands where its body stands, however game code comes to it next:
// a read of any part, a change of one part (the rest stays the body's), a clone, leaving
// the world, or a new parent.
TEST_F(PhysicsWorldTest, AfterAStepTheObjectStandsWhereItsBodyIs) {
    struct Case {
        const char* name;
        std::function<void(GameObject& a, TestDriver& d)> act;
        Vec3 position;   // expected world position; NAN: the body's
        float rotation;  // expected world rotation; NAN: the body's
        bool clone;      // check the clone instead of the object
    };
    const Case cases[] = {
        {"read", [](GameObject&, TestDriver&) {}, {NAN, NAN, 0}, NAN, false},
        {"placed",
         [](GameObject& a, TestDriver&) {
             a.transform().SetPosition({5, 6, 0});
         },
         {5, 6, 0},
         NAN,
         false},
        {"placed locally",
         [](GameObject& a, TestDriver&) {
             a.transform().SetLocalPosition({5, 6, 0});
         },
         {5, 6, 0},
         NAN,
         false},
        {"turned",
         [](GameObject& a, TestDriver&) { a.transform().SetRotation(30); },
         {NAN, NAN, 0},
         30,
         false},
        {"turned locally",
         [](GameObject& a, TestDriver&) { a.transform().SetLocalRotation(30); },
         {NAN, NAN, 0},
         30,
         false},
        {"cloned",
         [](GameObject& a, TestDriver& d) { d.scene().Instantiate(a)->name = "Copy"; },
         {NAN, NAN, 0},
         NAN,
         true},
        {"switched off",
         [](GameObject& a, TestDriver&) { a.SetActive(false); },
         {NAN, NAN, 0},
         NAN,
         false},
        {"given a parent",
         [](GameObject& a, TestDriver& d) { a.SetParent(d.Find("Holder")); },
         {NAN, NAN, 0},
         NAN,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Obj("A", 0, kBody + "," + kTrigger), Obj("Holder", 20, kTrigger)});
        driver().Find("Holder")->transform().SetRotation(15);
        Rigidbody2D* body = Body("A");
        body->SetVelocity({1, 2});
        body->SetAngularVelocity(90);
        driver().Step(kStep, 5);
        // What the body has now, before anything reads the object.
        const b2Vec2 p = body->body()->GetPosition();
        const float degrees = body->body()->GetAngle() * (180.0f / b2_pi);
        GameObject& a = *driver().Find("A");
        c.act(a, driver());
        const Transform& t = c.clone ? driver().scene().Find("Copy")->transform() : a.transform();
        const Vec3 expected{std::isnan(c.position.x) ? p.x : c.position.x,
                            std::isnan(c.position.y) ? p.y : c.position.y, 0};
        const float turn = std::isnan(c.rotation) ? degrees : c.rotation;
        const float radians = turn * b2_pi / 180;
        // The nose and the place first: a root reads them in its body without taking its
        // pose, which asking for the turn then takes.
        EXPECT_NEAR(t.Right().x, std::cos(radians), 1e-5);
        EXPECT_NEAR(t.Right().y, std::sin(radians), 1e-5);
        EXPECT_NEAR(t.Position().x, expected.x, 1e-5);
        EXPECT_NEAR(t.Position().y, expected.y, 1e-5);
        EXPECT_NEAR(t.Rotation(), turn, 1e-4);
        EXPECT_NEAR(t.Up().x, -std::sin(radians), 1e-5);
        EXPECT_NEAR(t.TransformPoint({1, 0, 0}).y, expected.y + std::sin(radians), 1e-5);
    }
}

// A body under another object stands where its body is right after the step, relative to
// its parent's pose of that step: moving the parent afterwards carries it along, as it
// carries every child.
TEST_F(PhysicsWorldTest, ABodyUnderAMovingParentIsPlacedAfterEachStep) {
    Load({Obj("Holder", 0, kBody + "," + kTrigger, "", Obj("Child", 2, kBody + "," + kTrigger))});
    Body("Holder")->SetVelocity({0, 1});
    Body("Holder")->SetAngularVelocity(45);
    Body("Holder/Child")->SetVelocity({-1, 0});
    driver().Step(kStep, 5);
    const b2Vec2 child = Body("Holder/Child")->body()->GetPosition();
    Transform& holder = driver().Find("Holder")->transform();
    holder.SetPosition(holder.Position() + Vec3{10, 0, 0});
    const Transform& t = driver().Find("Holder/Child")->transform();
    EXPECT_NEAR(t.Position().x, child.x + 10, 1e-4);
    EXPECT_NEAR(t.Position().y, child.y, 1e-4);
    driver().Step(kStep);
    EXPECT_NEAR(t.Position().x, Body("Holder/Child")->body()->GetPosition().x, 1e-5);
}

// A clone has its own body; neither moves the other.
TEST_F(PhysicsWorldTest, CloneHasItsOwnBody) {
    Load({Obj("A", 0, kBody + "," + kTrigger)});
    GameObject* clone = driver().scene().Instantiate(*driver().Find("A"), Vec3{3, 0, 0}, 0);
    auto* original = Body("A");
    auto* copy = clone->GetComponent<Rigidbody2D>();
    ASSERT_NE(copy->body(), nullptr);
    EXPECT_NE(copy->body(), original->body());
    EXPECT_EQ(driver().physics().BodyCount(), 2);
    copy->SetVelocity({0, 5});
    driver().Step(kStep, 10);
    EXPECT_NEAR(clone->transform().Position().y, 1, 1e-4);
    EXPECT_FLOAT_EQ(driver().Find("A")->transform().Position().y, 0);
}

// Shapes grow with their object's scale.
TEST_F(PhysicsWorldTest, ShapesAreScaledByTheObject) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Load({Obj("A", 0, kBody + "," + kTrigger), Obj("B", 1.5f, kTrigger)});
        driver().Find("A")->transform().SetLocalScale({scale, scale, 1});
        driver().Step(kStep, 2);
        EXPECT_EQ(Hits("B").size(), scale > 1 ? 1u : 0u);
    }
}

// A reload leaves only the new scene's bodies, and no contact of the old scene is lost
// into it.
TEST_F(PhysicsWorldTest, ReloadReplacesTheBodies) {
    Load({Obj("A", 0, kBody + "," + kTrigger), Obj("B", 3, kTrigger)});
    driver().engine().RequestReload();
    driver().Step(kStep);
    EXPECT_EQ(driver().physics().BodyCount(), 2);
    driver().Find("A")->transform().SetPosition({3, 0, 0});
    driver().Step(kStep);
    EXPECT_EQ(Hits("B"), std::vector<std::string>{"A"});
}

// The contacts of a step reach the hooks in the order Box2D reported them (the order of its
// contact list), each contact to its first shape's object, then to its second's. This is what
// lets the shield's contact, when Box2D lists it first, remove a missile before it reaches
// the plane.
TEST_F(PhysicsWorldTest, ContactsOfAStepArriveInTheOrderBox2DReportedThem) {
    const std::string probe = R"(, {"type": "OrderProbe"})";
    // One hub touched by three others that do not touch each other.
    Load({Obj("Hub", 0, kBody + "," + kTrigger + probe), Obj("Left", -0.9f, kTrigger + probe),
          Obj("Right", 0.9f, kTrigger + probe), Obj("Up", 0, kTrigger + probe)});
    driver().Find("Up")->transform().SetPosition({0, 0.9f, 0});
    OrderProbe::log.clear();
    driver().Step(kStep);

    std::vector<std::string> expected;
    for (b2Contact* c = driver().physics().world().GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        auto name = [](b2Fixture* f) {
            return reinterpret_cast<Collider2D*>(f->GetUserData().pointer)->Owner().name;
        };
        expected.push_back(name(c->GetFixtureA()) + "<-" + name(c->GetFixtureB()));
        expected.push_back(name(c->GetFixtureB()) + "<-" + name(c->GetFixtureA()));
    }
    ASSERT_EQ(expected.size(), 6u) << "three contacts began in the one step";
    EXPECT_EQ(OrderProbe::log, expected);
}

// A box collider has its size about its offset, turns with its object and grows with its
// scale. A small probe is placed around it; it touches exactly where the box reaches.
TEST_F(PhysicsWorldTest, BoxCollidersCoverTheirTurnedAndScaledRectangle) {
    struct Case {
        const char* what;
        float rotation, scale;
        Vec2 offset, probe;
        bool touches;
    } cases[] = {
        // A 2 x 0.5 box: reaches 1 along x and 0.25 along y (the probe adds 0.05).
        {"inside the long side's end", 0, 1, {}, {0.9f, 0}, true},
        {"past the long side's end", 0, 1, {}, {1.2f, 0}, false},
        {"above the short half height", 0, 1, {}, {0, 0.4f}, false},
        {"turned a quarter, along y", 90, 1, {}, {0, 0.9f}, true},
        {"turned a quarter, no longer along x", 90, 1, {}, {0.9f, 0}, false},
        {"scaled twice, the end moves out", 0, 2, {}, {1.9f, 0}, true},
        {"scaled twice, the height too", 0, 2, {}, {0, 0.45f}, true},
        {"scaled twice, still bounded", 0, 2, {}, {2.2f, 0}, false},
        {"offset to the right", 0, 1, {1, 0}, {1.9f, 0}, true},
        {"offset away from the centre", 0, 1, {1, 0}, {-0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string box = R"({"type": "BoxCollider2D", "size": [2, 0.5], "offset": [)" +
                          std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + "]}";
        Load({Obj("Box", 0, box),
              Obj("Probe", 20, kBody + "," + R"({"type": "CircleCollider2D", "radius": 0.05})")});
        Transform& t = driver().Find("Box")->transform();
        t.SetRotation(c.rotation);
        t.SetLocalScale({c.scale, c.scale, 1});
        driver().Find("Probe")->transform().SetPosition({c.probe.x, c.probe.y, 0});
        driver().Step(kStep);
        EXPECT_EQ(Hits("Probe").size(), c.touches ? 1u : 0u);
    }
}

}  // namespace
