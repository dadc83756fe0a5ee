// The engine's cost of one frame (physics-step hooks, sync, the Box2D step, pose write-back,
// trigger delivery, frame hooks; the program built as the game's is, headless) against a
// bare b2World::Step of the same bodies made directly with Box2D. Bodies are radius-0.2 trigger
// circles moving at set velocities and bouncing off the walls of a square whose area grows with
// their number (one per m²).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/Program.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.2f;

struct Start {
    Vec2 position;
    Vec2 velocity;
};

// The same bodies for both sides: random places in the square, speeds of 1 to 3 units/s.
std::vector<Start> Starts(int n, float half) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-half, half), angle(0, 2 * b2_pi), speed(1, 3);
    std::vector<Start> starts(n);
    for (Start& s : starts) {
        s.position = {place(rng), place(rng)};
        float a = angle(rng), v = speed(rng);
        s.velocity = {std::cos(a) * v, std::sin(a) * v};
    }
    return starts;
}

float HalfSide(int n) {
    return 0.5f * std::sqrt(static_cast<float>(n));
}

// Turns a velocity back into the square when the body has left it on that side.
Vec2 Bounce(Vec2 p, Vec2 v, float half) {
    if ((p.x > half && v.x > 0) || (p.x < -half && v.x < 0)) v.x = -v.x;
    if ((p.y > half && v.y > 0) || (p.y < -half && v.y < 0)) v.y = -v.y;
    return v;
}

// Sets its body's velocity every physics step, as the plane and the missiles do.
class Mover : public Component {
public:
    Vec2 velocity{};
    float half = 0;

private:
    void OnEnable() override { body_ = GetComponent<Rigidbody2D>(); }
    void OnPhysicsStep() override {
        velocity = Bounce(transform().Position().xy(), velocity, half);
        body_->SetVelocity(velocity);
    }
    Rigidbody2D* body_ = nullptr;
};

// The scene side: each body an object with Rigidbody2D, CircleCollider2D and a Mover.
struct EngineSide {
    explicit EngineSide(int n) : program(Options()), engine(program.engine()) {
        const float half = HalfSide(n);
        engine.LoadSceneText(R"({"objects": []})");
        for (const Start& s : Starts(n, half)) {
            GameObject* o = engine.scene().CreateObject("Body");
            o->SetActive(false);
            o->transform().SetPosition({s.position.x, s.position.y, 0});
            o->AddComponent<Rigidbody2D>();
            o->AddComponent<CircleCollider2D>()->radius = kRadius;
            auto* mover = o->AddComponent<Mover>();
            mover->velocity = s.velocity;
            mover->half = half;
            o->SetActive(true);
        }
    }
    void Frame() { program.Frame(kDt); }
    PhysicsWorld& physics() { return program.physics(); }

    static ProgramOptions Options() {
        Log::SetEcho(false);
        ProgramOptions o;
        o.engine.assetsDir = CONTRAIL_SOURCE_ASSETS;
        return o;
    }
    Program program;
    Engine& engine;
};

// The same bodies made directly with Box2D, stepped with the same velocity rule.
struct BareSide {
    explicit BareSide(int n) : world(b2Vec2(0, 0)), half(HalfSide(n)) {
        world.SetAllowSleeping(false);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        for (const Start& s : Starts(n, half)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.position.x, s.position.y);
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.isSensor = true;
            fixture.density = 1;
            body->CreateFixture(&fixture);
            bodies.push_back(body);
            velocities.push_back(s.velocity);
        }
    }
    void Step() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2& p = bodies[i]->GetPosition();
            velocities[i] = Bounce({p.x, p.y}, velocities[i], half);
            bodies[i]->SetLinearVelocity(b2Vec2(velocities[i].x, velocities[i].y));
        }
        world.Step(kDt, 8, 3);
    }

    b2World world;
    float half;
    std::vector<b2Body*> bodies;
    std::vector<Vec2> velocities;
};

void EngineFrame(benchmark::State& state) {
    EngineSide side(static_cast<int>(state.range(0)));
    int64_t before = side.physics().ContactsDelivered();
    for (auto _ : state) side.Frame();
    state.counters["contacts/frame"] = benchmark::Counter(
        static_cast<double>(side.physics().ContactsDelivered() - before) / state.iterations());
}

void BareStep(benchmark::State& state) {
    BareSide side(static_cast<int>(state.range(0)));
    for (auto _ : state) side.Step();
}

// Both sides from the same start, a frame of one and a step of the other in turn, so that
// both see the same machine load and do the same Box2D work; reports both and their ratio.
void EngineOverBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int n = static_cast<int>(state.range(0));
    EngineSide engineSide(n);
    BareSide bareSide(n);
    double engineSeconds = 0, bareSeconds = 0;
    bool engineFirst = true;
    auto timed = [](auto&& run) {
        auto t0 = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        // Whichever runs second finds more of its data in cache: take turns.
        double e = 0, b = 0;
        if (engineFirst) {
            e = timed([&] { engineSide.Frame(); });
            b = timed([&] { bareSide.Step(); });
        } else {
            b = timed([&] { bareSide.Step(); });
            e = timed([&] { engineSide.Frame(); });
        }
        engineFirst = !engineFirst;
        engineSeconds += e;
        bareSeconds += b;
        state.SetIterationTime(e + b);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / frames * 1e6;
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = engineSeconds / bareSeconds;
}

}  // namespace

BENCHMARK(EngineFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineOverBare)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
