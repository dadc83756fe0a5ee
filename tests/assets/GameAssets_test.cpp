#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "config/ManageVariables.h"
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

// The sound button reads as the state: while the sound plays it shows the speaker with waves
// (the record's soundOffImg, as the button offers to turn it off), and the crossed-out
// speaker only while it is off. Counted in the pictures themselves: the cross is red.
TEST(GameAssets, TheSoundButtonShowsACrossOnlyWhileTheSoundIsOff) {
    TestDriver driver;
    driver.LoadScene("scenes/game.json");
    driver.Step();
    ManageVariables* vars = LoadManageVariables();
    ASSERT_NE(vars, nullptr);
    auto redPixels = [&](const Sprite* sprite) {
        if (!sprite) return -1;
        SDL_RWops* rw =
            SDL_RWFromFile(driver.engine().resources().PathOf(sprite->path).c_str(), "rb");
        SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, 128, 128) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!raw) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        int red = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = row + x * 4;
                if (p[3] > 128 && p[0] > 180 && p[1] < 100 && p[2] < 100) ++red;
            }
        }
        SDL_FreeSurface(s);
        return red;
    };
    EXPECT_EQ(redPixels(vars->soundOffImg), 0) << "shown while the sound plays";
    EXPECT_GT(redPixels(vars->soundOnImg), 50) << "shown while the sound is off";
}
