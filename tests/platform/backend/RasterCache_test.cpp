#include "platform/backend/sdl/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/sdl/TextureCache.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
    R"(<rect width="8" height="8" fill="#2050e0"/></svg>)";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A w x h picture whose pixels all differ, so a swapped or shifted row shows.
Surface Pattern(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x * 7 + y);
            p[3] = 200;
        }
    return s;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
            return false;
    return true;
}

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".rgba") out.push_back(e.path());
    return out;
}

// A picture comes back exactly as it was kept, only for the same bytes and width; with no
// folder, or a file where the folder should be, nothing is kept and nothing fails.
TEST(RasterCache, KeepsEachPictureByItsBytesAndWidth) {
    TempDir dir;
    RasterCache cache(dir / "pictures");
    Surface picture = Pattern(20, 13);
    EXPECT_EQ(cache.Load(kSvg, 20), nullptr);
    cache.Store(kSvg, 20, picture.get());
    Surface back(cache.Load(kSvg, 20));
    EXPECT_TRUE(SamePixels(back.get(), picture.get()));
    EXPECT_EQ(cache.Load(kSvg, 25), nullptr);
    EXPECT_EQ(cache.Load(std::string(kSvg) + " ", 20), nullptr);

    RasterCache none("");
    none.Store(kSvg, 20, picture.get());
    EXPECT_EQ(none.Load(kSvg, 20), nullptr);

    std::ofstream(dir / "file") << "x";
    RasterCache blocked(dir / "file");
    blocked.Store(kSvg, 20, picture.get());
    EXPECT_EQ(blocked.Load(kSvg, 20), nullptr);
    EXPECT_EQ(fs::file_size(dir / "file"), 1u);
}

// An entry that does not read whole is never drawn; the next store replaces it.
TEST(RasterCache, IgnoresADamagedEntryAndReplacesIt) {
    const struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"cut short", [](std::string& b) { b.pop_back(); }},
        {"one byte more", [](std::string& b) { b.push_back('x'); }},
        {"other magic", [](std::string& b) { b[0] = 'X'; }},
        {"taller than its pixels", [](std::string& b) { b[12] = static_cast<char>(b[12] + 1); }},
        {"wider than asked", [](std::string& b) { b[8] = static_cast<char>(b[8] + 1); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a pixel changed", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
        {"two pixels swapped",
         [](std::string& b) { std::swap_ranges(b.end() - 8, b.end() - 4, b.end() - 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RasterCache cache(dir.path().string());
        Surface picture = Pattern(16, 9);
        cache.Store(kSvg, 16, picture.get());
        std::vector<fs::path> entries = Entries(dir.path());
        ASSERT_EQ(entries.size(), 1u);
        std::ifstream in(entries[0], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        c.damage(bytes);
        std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(cache.Load(kSvg, 16), nullptr);
        cache.Store(kSvg, 16, picture.get());
        Surface back(cache.Load(kSvg, 16));
        EXPECT_TRUE(SamePixels(back.get(), picture.get()));
    }
}

// The folder keeps the entries used last, and clears away a write that a stopped run left.
TEST(RasterCache, KeepsTheEntriesUsedLast) {
    TempDir dir;
    RasterCache cache(dir.path().string());
    Surface picture = Pattern(4, 4);
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const int stored = RasterCache::kMaxEntries + 3;
    std::ofstream(dir / "x.rgba.part7") << "left";
    fs::last_write_time(dir / "x.rgba.part7", start);
    std::ofstream(dir / "y.rgba.part8") << "being written";
    for (int i = 0; i < stored; ++i) {
        cache.Store(kSvg + std::to_string(i), 4, picture.get());
        // Entry i was last used i seconds after the start; entry 0 is used again at the end.
        for (const fs::path& p : Entries(dir.path()))
            if (fs::last_write_time(p) > start + std::chrono::hours(1) - std::chrono::minutes(5))
                fs::last_write_time(p, start + std::chrono::seconds(i));
        if (i == RasterCache::kMaxEntries - 1) Surface(cache.Load(kSvg + std::to_string(0), 4));
    }
    EXPECT_EQ(Entries(dir.path()).size(), static_cast<size_t>(RasterCache::kMaxEntries));
    EXPECT_NE(Surface(cache.Load(kSvg + std::to_string(0), 4)), nullptr);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(cache.Load(kSvg + std::to_string(i), 4), nullptr) << i;
    EXPECT_NE(Surface(cache.Load(kSvg + std::to_string(stored - 1), 4)), nullptr);
    EXPECT_FALSE(fs::exists(dir / "x.rgba.part7"));
    EXPECT_TRUE(fs::exists(dir / "y.rgba.part8"));
}

// The folder also stays within its bytes, however few its entries: the ones used longest ago
// go first, and the newest read back whole. A picture larger than the whole allowance is not
// kept, and pushes nothing out.
TEST(RasterCache, StaysWithinItsBytesDroppingTheEntriesUsedLongestAgo) {
    TempDir dir;
    const uintmax_t entryBytes = 24 + 100 * 100 * 4;
    RasterCache cache(dir.path().string(), 4 * entryBytes + 100);  // four entries fit
    Surface picture = Pattern(100, 100);
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto store = [&](int i) {
        cache.Store(kSvg + std::to_string(i), 100, picture.get());
        // Entry i was last used i seconds after the start, and so was any used just now.
        for (const fs::path& p : Entries(dir.path()))
            if (fs::last_write_time(p) > start + std::chrono::minutes(55))
                fs::last_write_time(p, start + std::chrono::seconds(i));
    };
    for (int i = 0; i < 4; ++i) store(i);
    ASSERT_EQ(Entries(dir.path()).size(), 4u);
    for (const fs::path& p : Entries(dir.path())) ASSERT_EQ(fs::file_size(p), entryBytes);
    Surface(cache.Load(kSvg + std::to_string(0), 100));
    store(4);
    store(5);

    EXPECT_EQ(Entries(dir.path()).size(), 4u);
    for (int i : {1, 2}) EXPECT_EQ(cache.Load(kSvg + std::to_string(i), 100), nullptr) << i;
    for (int i : {0, 3, 4, 5}) {
        Surface back(cache.Load(kSvg + std::to_string(i), 100));
        EXPECT_TRUE(SamePixels(back.get(), picture.get())) << i;
    }

    Surface huge = Pattern(210, 210);
    cache.Store(kSvg, 210, huge.get());
    EXPECT_EQ(cache.Load(kSvg, 210), nullptr);
    EXPECT_EQ(Entries(dir.path()).size(), 4u);
}

// A window draws an SVG from the folder when it holds it, and keeps what it rasterised there
// for the next run, pixel for pixel.
TEST(RasterCache, TheTextureCacheDrawsFromItAndFillsIt) {
    TempDir assets, pictures;
    std::ofstream(assets / "square.svg") << kSvg;
    Surface target(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr);
    const int width = TextureCache::Bucket(32);
    RasterCache cache(pictures.path().string());
    auto drawnColour = [&]() {
        TextureCache textures(renderer, assets.path().string(), pictures.path().string());
        TextureCache::Tex t = textures.Picture("square.svg", 32);
        EXPECT_NE(t.texture, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, t.texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        uint8_t* p = static_cast<uint8_t*>(target->pixels) + 16 * target->pitch + 16 * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };

    EXPECT_EQ(drawnColour(), (std::vector<int>{0x20, 0x50, 0xe0}));
    Surface kept(cache.Load(kSvg, width));
    ASSERT_NE(kept, nullptr);
    SDL_RWops* rw = SDL_RWFromConstMem(kSvg, static_cast<int>(std::strlen(kSvg)));
    Surface rasterised(IMG_LoadSizedSVG_RW(rw, width, 0));
    SDL_RWclose(rw);
    EXPECT_TRUE(SamePixels(kept.get(), rasterised.get()));

    // A kept entry wins over the file's own drawing: this one is red.
    Surface red(SDL_CreateRGBSurfaceWithFormat(0, width, kept->h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    cache.Store(kSvg, width, red.get());
    EXPECT_EQ(drawnColour(), (std::vector<int>{255, 0, 0}));
    SDL_DestroyRenderer(renderer);
}

}  // namespace
