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

#include "BareWorld.h"
#include "StressRules.h"

namespace {

using namespace stress;

struct Options {
    int n = 1000;
    bool draw = false;
    uint32_t seed = 1;
    std::string sprite;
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
    void Draw(const BareWorld& scene) {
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
    BareWorld scene(o.n, o.seed);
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
