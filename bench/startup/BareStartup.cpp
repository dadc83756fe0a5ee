// A bare SDL2 program that opens what the game opens at start (a window, a renderer, the
// audio device through SDL2_mixer), presents frames and quits: the yardstick for the game's
// start-up time and memory. With --seconds it keeps presenting frames that long. At its
// end it prints one line of JSON: when its first frame's present returned, in microseconds
// since the epoch, as the game's --report does ("firstFrameUs").
//
//   contrail-bare-startup [--window WxH] [--seconds S] [--headless]
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int w = 540, h = 960;
    double seconds = 0;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--window" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return 2;
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--headless") {
            headless = true;
        } else {
            std::fprintf(
                stderr, "usage: contrail-bare-startup [--window WxH] [--seconds S] [--headless]\n");
            return 2;
        }
    }
    if (headless) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare-startup: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare-startup: %s\n", SDL_GetError());
        return 1;
    }
    const bool audio = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    const Uint64 start = SDL_GetTicks64();
    long long firstFrameUs = 0;
    do {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0x7f, 0xc8, 0xf0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (!firstFrameUs)
            firstFrameUs = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    } while (SDL_GetTicks64() - start < seconds * 1000);
    if (audio) Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("{\"side\":\"bare\",\"firstFrameUs\":%lld}\n", firstFrameUs);
    return 0;
}
