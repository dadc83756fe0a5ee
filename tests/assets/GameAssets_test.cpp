#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "support/TestDriver.h"

namespace {

// Whether the file decodes the way the game will decode it; `why` says what failed.
bool Decodes(const std::string& full, const Asset& asset, std::string& why) {
    std::string ext = std::filesystem::path(full).extension().string();
    if (dynamic_cast<const AudioClip*>(&asset)) {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(full.c_str(), &spec, &buffer, &length)) {
            why = SDL_GetError();
            return false;
        }
        SDL_FreeWAV(buffer);
        if (length == 0) why = "no samples";
        return length > 0;
    }
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    SDL_Surface* s = ext == ".svg" ? IMG_LoadSizedSVG_RW(rw, 128, 128) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) {
        why = IMG_GetError();
        return false;
    }
    bool drawn = s->w > 0 && s->h > 0;
    SDL_FreeSurface(s);
    if (!drawn) why = "empty picture";
    return drawn;
}

}  // namespace

// Every asset the configuration record and the game's scene name exists and decodes.
TEST(GameAssets, EveryNamedAssetLoads) {
    TestDriver driver;
    driver.LoadScene("scenes/game.json");
    driver.Step();

    const auto& assets = driver.engine().resources().Assets();
    int sprites = 0, clips = 0;
    for (const auto& [key, asset] : assets) {
        const std::string& path = key.second;
        std::string why;
        EXPECT_TRUE(Decodes(driver.engine().resources().PathOf(path), *asset, why))
            << path << ": " << why;
        if (dynamic_cast<const AudioClip*>(asset.get())) ++clips;
        if (dynamic_cast<const Sprite*>(asset.get())) ++sprites;
    }
    // The record alone names six clips and dozens of pictures.
    EXPECT_GE(clips, 6);
    EXPECT_GE(sprites, 30);
}
