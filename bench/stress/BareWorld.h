#pragma once
// The stress scene's simulation with no engine layer: Box2D called directly, as a hand-written
// game loop would (see StressRules.h for the scene). The bare loop's program runs it alone;
// the engine's program can run it beside its own scene, in turns, as a yardstick that shares
// the process's memory and processor with the engine (contrail-engine-stress --beside-bare).
#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "StressRules.h"

namespace stress {

// Box2D calls this inside Step; pairs are handled after it.
class Contacts : public b2ContactListener {
public:
    std::vector<std::pair<int, int>> pairs;
    void BeginContact(b2Contact* c) override {
        const auto a = static_cast<int>(c->GetFixtureA()->GetUserData().pointer);
        const auto b = static_cast<int>(c->GetFixtureB()->GetUserData().pointer);
        if (a > 0 && b > 0) pairs.emplace_back(a - 1, b - 1);
    }
};

struct BareWorld {
    BareWorld(int n, uint32_t seed) : world(b2Vec2(0, 0)), placer(n, seed) {
        world.SetAllowSleeping(false);
        world.SetContactListener(&contacts);
        b2BodyDef targetDef;
        targetDef.type = b2_kinematicBody;
        targetDef.position.Set(kTargetRadius, 0);
        target = world.CreateBody(&targetDef);

        b2CircleShape circle;
        circle.m_radius = kMissileRadius;
        for (int i = 0; i < n; ++i) {
            const Spot s = placer.Next();
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.x, s.y);
            def.angle = placer.Heading() * kRadiansPerDegree;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.isSensor = true;
            fixture.density = 1;
            fixture.userData.pointer = static_cast<uintptr_t>(i + 1);
            body->CreateFixture(&fixture);
            missiles.push_back(body);
        }
        touched.assign(missiles.size(), 0);
    }

    void Step() {
        const b2Vec2 t = target->GetPosition();
        const Spot tv = TargetVelocity({t.x, t.y});
        target->SetLinearVelocity(b2Vec2(tv.x, tv.y));
        for (b2Body* m : missiles) {
            const b2Vec2 p = m->GetPosition();
            b2Vec2 u(p.x - t.x, p.y - t.y);
            u.Normalize();
            const float a = m->GetAngle();
            const b2Vec2 r(std::cos(a), std::sin(a));
            const float degreesPerSecond = (u.x * r.y - u.y * r.x) * kMissileTurn;
            m->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
            m->SetLinearVelocity(kMissileSpeed * r);
        }
        contacts.pairs.clear();
        world.Step(kStep, 8, 3);
        for (auto [a, b] : contacts.pairs) {
            touched[a] = touched[b] = 1;
            ++contactCount;
        }
        for (size_t i = 0; i < missiles.size(); ++i) {
            if (!touched[i]) continue;
            touched[i] = 0;
            const Spot s = placer.Next();
            missiles[i]->SetTransform(b2Vec2(s.x, s.y), missiles[i]->GetAngle());
            ++respawns;
        }
    }

    b2World world;
    Placer placer;
    Contacts contacts;
    b2Body* target = nullptr;
    std::vector<b2Body*> missiles;
    std::vector<char> touched;
    long contactCount = 0, respawns = 0;
};

}  // namespace stress
