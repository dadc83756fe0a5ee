// The stress scene with no engine layer: Box2D and SDL2 called directly, as a hand-written
// game loop would. It is the yardstick the engine's own program is measured against (see
// StressRules.h for the scene); it prints one JSON line of what it did and how long it took.
//
//   contrail-bare-stress --n N [--draw] [--seed S]
#include <SDL.h>
#include <SDL_image.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "StressRules.h"

namespace {

using namespace stress;

struct Options {
    int n = 1000;
    bool draw = false;
    uint32_t seed = 1;
    std::string sprite;
};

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

struct Scene {
    explicit Scene(const Options& o) : world(b2Vec2(0, 0)), placer(o.n, o.seed) {
        world.SetAllowSleeping(false);
        world.SetContactListener(&contacts);
        b2BodyDef targetDef;
        targetDef.type = b2_kinematicBody;
        targetDef.position.Set(kTargetRadius, 0);
        target = world.CreateBody(&targetDef);

        b2CircleShape circle;
        circle.m_radius = kMissileRadius;
        for (int i = 0; i < o.n; ++i) {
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

// A window of the benchmark's size, no vsync, one rotated sprite per missile in view.
struct Screen {
    explicit Screen(const Options& o) {
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("stress", 0, 0, kScreenW, kScreenH, 0);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RWops* rw = SDL_RWFromFile(o.sprite.c_str(), "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, kSpritePixels, kSpritePixels) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!window || !renderer || !s) {
            std::fprintf(stderr, "bare-stress: cannot draw: %s\n", SDL_GetError());
            std::exit(1);
        }
        sprite = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        // Sampled as the engine samples its pictures, so both sides rasterise the same work.
        SDL_SetTextureScaleMode(sprite, SDL_ScaleModeLinear);
    }
    ~Screen() {
        SDL_DestroyTexture(sprite);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void Draw(const Scene& scene) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(renderer, 0x7f, 0xc8, 0xf0, 255);
        SDL_RenderClear(renderer);
        const float half = kSpritePixels / 2.0f;
        for (const b2Body* m : scene.missiles) {
            const b2Vec2 p = m->GetPosition();
            const float px = kScreenW / 2.0f + p.x * kPixelsPerUnit;
            const float py = kScreenH / 2.0f - p.y * kPixelsPerUnit;
            if (px < -half || px > kScreenW + half || py < -half || py > kScreenH + half) continue;
            const SDL_FRect dst{px - half, py - half, 2 * half, 2 * half};
            SDL_RenderCopyExF(renderer, sprite, nullptr, &dst, -m->GetAngle() * 180 / kPi, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sprite = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.sprite = std::string(CONTRAIL_SOURCE_ASSETS) + "/sprites/missiles/small.svg";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--n" && i + 1 < argc)
            o.n = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            o.seed = static_cast<uint32_t>(std::atol(argv[++i]));
        else if (a == "--draw")
            o.draw = true;
        else {
            std::fprintf(stderr, "usage: contrail-bare-stress --n N [--draw] [--seed S]\n");
            return 2;
        }
    }
    Scene scene(o);
    std::unique_ptr<Screen> screen;
    if (o.draw) screen = std::make_unique<Screen>(o);
    auto step = [&] {
        scene.Step();
        if (screen) screen->Draw(scene);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    const long contacts0 = scene.contactCount, respawns0 = scene.respawns;
    MeasureStart();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredSteps; ++i) step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    MeasureEnd();
    std::printf(
        "{\"side\":\"bare\",\"n\":%d,\"draw\":%s,\"steps\":%d,\"usPerStep\":%.3f,"
        "\"contacts\":%ld,\"respawns\":%ld}\n",
        o.n, o.draw ? "true" : "false", kMeasuredSteps, seconds / kMeasuredSteps * 1e6,
        scene.contactCount - contacts0, scene.respawns - respawns0);
    return 0;
}
