// The stress scene through the engine, built as a game builds its scenes: objects with
// Rigidbody2D, a trigger CircleCollider2D and a SpriteRenderer, steered in a physics-step
// hook, touched through the trigger hook, moved by SetPosition in a frame hook. It prints
// one JSON line in the bare loop's format (BareStress.cpp) so ./bench can set them side by side.
//
// --beside-bare also runs the bare loop's simulation (BareWorld.h) in this process, in turns
// of kBesideSteps steps with the engine's, and adds its figures to the line: both sides then
// share the process's memory placement and processor, which a comparison of two programs
// draws anew for each run. On a quiet machine one run's ratio then lies within about a
// percent of the next; other work on the machine still moves it (runs at a load of 9 on 15
// cores spread over 3 %).
//
//   contrail-engine-stress --n N [--draw | --beside-bare] [--seed S]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "BareWorld.h"
#include "StressRules.h"
#include "app/Program.h"
#include "platform/backend/Backend.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace stress;

// Steps each side runs in one turn when both run in this process: long enough that taking
// its memory back from the other side at the start of a turn weighs little (at N=100, turns of 5
// steps read the engine about 8 % slower than turns of 60, of 20 about 2 %), and whole turns make
// the measured steps.
constexpr int kBesideSteps = 60;
static_assert(kMeasuredSteps % kBesideSteps == 0);

// What the missiles share: the ring's seeded places and the counts.
struct Tally {
    std::optional<Placer> placer;
    long contacts = 0;  // trigger calls: two per touching pair
    long respawns = 0;
};
Tally g_tally;

/// Homes on the target with the missiles' own rule and goes to a fresh place in the ring
/// after touching another missile.
class StressMissile : public Component {
private:
    void OnStart() override {
        body_ = GetComponent<Rigidbody2D>();
        target_ = Scene::Current().FindWithTag("Player");
    }
    void OnPhysicsStep() override {
        // u points from the target to the missile; its cross product with the nose turns
        // the missile toward the target, square to it at full rate.
        const Vec2 u =
            (transform().Position().xy() - target_->transform().Position().xy()).Normalized();
        const Vec2 r = transform().Right();
        body_->SetAngularVelocity((u.x * r.y - u.y * r.x) * kMissileTurn);
        body_->SetVelocity(r * kMissileSpeed);
    }
    void OnTrigger(Collider2D& other) override {
        if (other.Owner().tag != "Enemy") return;
        ++g_tally.contacts;
        touched_ = true;
    }
    void OnFrame() override {
        if (!touched_) return;
        touched_ = false;
        const Spot s = g_tally.placer->Next();
        transform().SetPosition({s.x, s.y, 0});
        ++g_tally.respawns;
    }

    Rigidbody2D* body_ = nullptr;
    GameObject* target_ = nullptr;
    bool touched_ = false;
};

/// Flies the target round its circle about the origin.
class StressTarget : public Component {
private:
    void OnStart() override { body_ = GetComponent<Rigidbody2D>(); }
    void OnPhysicsStep() override {
        const Vec3 p = transform().Position();
        const Spot v = TargetVelocity({p.x, p.y});
        body_->SetVelocity({v.x, v.y});
    }
    Rigidbody2D* body_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    int n = 1000;
    bool draw = false;
    bool besideBare = false;
    uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--n" && i + 1 < argc)
            n = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<uint32_t>(std::atol(argv[++i]));
        else if (a == "--draw")
            draw = true;
        else if (a == "--beside-bare")
            besideBare = true;
        else {
            std::fprintf(
                stderr,
                "usage: contrail-engine-stress --n N [--draw | --beside-bare] [--seed S]\n");
            return 2;
        }
    }
    if (draw && besideBare) {
        std::fprintf(stderr, "engine-stress: --beside-bare runs the simulation only, not --draw\n");
        return 2;
    }
    ComponentRegistry::Register<StressMissile>("StressMissile");
    ComponentRegistry::Register<StressTarget>("StressTarget");

    // The program as the game's is built, on recording services; a window only to draw.
    ProgramOptions options;
    options.engine.assetsDir = CONTRAIL_SOURCE_ASSETS;
    options.engine.seed = seed;
    options.headless = !draw;
    options.window.width = kScreenW;
    options.window.height = kScreenH;
    options.window.vsync = false;
    std::unique_ptr<Program> program;
    try {
        program = std::make_unique<Program>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine-stress: %s\n", e.what());
        return 1;
    }
    Engine& engine = program->engine();
    Backend& backend = program->backend();
    engine.LoadScene(CONTRAIL_STRESS_SCENE);

    g_tally.placer.emplace(n, seed);
    const GameObject* missile = engine.scene().Template("Missile");
    for (int i = 0; i < n; ++i) {
        const Spot s = g_tally.placer->Next();
        engine.scene().Instantiate(*missile, {s.x, s.y, 0}, g_tally.placer->Heading());
    }

    auto step = [&] {
        backend.PumpEvents();
        program->Frame(kStep);
    };
    std::optional<BareWorld> bare;
    if (besideBare) bare.emplace(n, seed);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        step();
        if (bare) bare->Step();
    }
    const long contacts0 = g_tally.contacts, respawns0 = g_tally.respawns;
    const long bareContacts0 = bare ? bare->contactCount : 0,
               bareRespawns0 = bare ? bare->respawns : 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, bareTime{};
    MeasureStart();
    if (!bare) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kMeasuredSteps; ++i) step();
        engineTime = Clock::now() - t0;
    } else {
        for (int i = 0; i < kMeasuredSteps; i += kBesideSteps) {
            const auto t0 = Clock::now();
            for (int j = 0; j < kBesideSteps; ++j) step();
            const auto t1 = Clock::now();
            for (int j = 0; j < kBesideSteps; ++j) bare->Step();
            engineTime += t1 - t0;
            bareTime += Clock::now() - t1;
        }
    }
    MeasureEnd();
    auto usPerStep = [](Clock::duration d) {
        return std::chrono::duration<double>(d).count() / kMeasuredSteps * 1e6;
    };
    std::printf(
        "{\"side\":\"engine\",\"n\":%d,\"draw\":%s,\"steps\":%d,\"usPerStep\":%.3f,"
        "\"contacts\":%ld,\"respawns\":%ld",
        n, draw ? "true" : "false", kMeasuredSteps, usPerStep(engineTime),
        (g_tally.contacts - contacts0) / 2, g_tally.respawns - respawns0);
    if (bare)
        std::printf(",\"bareUsPerStep\":%.3f,\"bareContacts\":%ld,\"bareRespawns\":%ld",
                    usPerStep(bareTime), bare->contactCount - bareContacts0,
                    bare->respawns - bareRespawns0);
    std::printf("}\n");
    return 0;
}
