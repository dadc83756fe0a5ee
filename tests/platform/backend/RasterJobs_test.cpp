#include "platform/backend/sdl/RasterJobs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/TextureCache.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBlue =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
    R"(<rect width="8" height="8" fill="#2050e0"/></svg>)";
// Curves, a gradient and transparent corners, so that a picture rasterised otherwise shows.
constexpr const char* kBadge =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="24" viewBox="0 0 40 24">)"
    R"(<defs><radialGradient id="g"><stop offset="0%" stop-color="#ffd040"/>)"
    R"(<stop offset="100%" stop-color="#c03010"/></radialGradient></defs>)"
    R"svg(<ellipse cx="20" cy="12" rx="19" ry="11" fill="url(#g)"/>)svg"
    R"(<path d="M6 12 Q20 -4 34 12 T6 12" fill="none" stroke="#102040" stroke-width="1.5"/></svg>)";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The pixels of a picture as a software renderer draws it at its own size; empty for none.
class Screen {
public:
    Screen() : target_(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32)) {
        renderer_ = SDL_CreateSoftwareRenderer(target_.get());
    }
    ~Screen() { SDL_DestroyRenderer(renderer_); }
    SDL_Renderer* renderer() const { return renderer_; }

    std::vector<uint8_t> Pixels(const TextureCache::Tex& t) {
        if (!t.texture) return {};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, t.w, t.h};
        SDL_RenderCopy(renderer_, t.texture, nullptr, &to);
        std::vector<uint8_t> out;
        for (int y = 0; y < t.h; ++y) {
            const auto* row = static_cast<const uint8_t*>(target_->pixels) + y * target_->pitch;
            out.insert(out.end(), row, row + t.w * 4);
        }
        return out;
    }

private:
    Surface target_;
    SDL_Renderer* renderer_ = nullptr;
};

// The kept entries of `folder`: name and bytes.
std::map<std::string, std::string> Kept(const fs::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
}

class RasterJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(assets / "blue.svg") << kBlue;
        std::ofstream(assets / "badge.svg") << kBadge;
        std::ofstream(assets / "broken.svg") << "<svg this is not";
        std::ofstream(assets / "empty.svg");
    }
    // What a texture cache over `folder` draws of each use, with `ahead` or without, and
    // (into `opaque`, when given) whether it takes each picture to be opaque.
    std::vector<std::vector<uint8_t>> Drawn(const std::vector<PictureUse>& uses,
                                            const std::string& folder, RasterJobs* ahead,
                                            std::vector<bool>* opaque = nullptr) {
        TextureCache cache(screen.renderer(), assets.path().string(), folder, ahead);
        std::vector<std::vector<uint8_t>> out;
        for (const PictureUse& use : uses) {
            const TextureCache::Tex t = cache.Picture(use.path, use.pixelWidth);
            out.push_back(screen.Pixels(t));
            if (opaque) opaque->push_back(t.opaque);
        }
        return out;
    }

    TempDir assets, data;
    Screen screen;
};

// Made ahead on workers, each picture is the one the texture cache makes itself, pixel for
// pixel, as opaque or not (which decides whether it is blended and what it hides), and the
// kept folder ends up with the same entries; a picture that cannot be made fails the same
// way. Read back from the folder by a later start, they are the same again.
TEST_F(RasterJobsTest, PicturesMadeAheadAreThoseTheCacheMakesItself) {
    const std::vector<PictureUse> uses = {
        {"badge.svg", 200}, {"blue.svg", 32},    {"badge.svg", 33}, {"broken.svg", 32},
        {"empty.svg", 32},  {"missing.svg", 32}, {"blue.svg", 100}, {"badge.svg", 64}};
    std::vector<bool> opaque;
    const auto itself = Drawn(uses, data / "itself", nullptr, &opaque);
    for (size_t i : {0, 1, 2, 6, 7}) EXPECT_FALSE(itself[i].empty()) << i;
    for (size_t i : {3, 4, 5}) EXPECT_TRUE(itself[i].empty()) << i;
    EXPECT_EQ(opaque, (std::vector<bool>{false, true, false, false, false, false, true, false}));

    for (const char* start : {"rasterised", "read back"}) {
        SCOPED_TRACE(start);
        RasterJobs ahead(assets.path().string(), data / "ahead");
        ahead.Begin(uses);
        std::vector<bool> opaqueAhead;
        EXPECT_EQ(Drawn(uses, data / "ahead", &ahead, &opaqueAhead), itself);
        EXPECT_EQ(opaqueAhead, opaque);
        EXPECT_EQ(Kept(data / "ahead"), Kept(data / "itself"));
    }
}

// The frame draws the picture made ahead (here a kept entry painted red, found only by the
// jobs' folder); at another width (the window came out another size), a second time, or once
// the jobs are finished, the cache makes the picture itself.
TEST_F(RasterJobsTest, TheCacheTakesEachPictureMadeAheadOnceAndMakesAnyOtherItself) {
    const int width = TextureCache::Bucket(32);
    Surface red(SDL_CreateRGBSurfaceWithFormat(0, width, width, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    RasterCache(data / "ahead").Store(kBlue, width, red.get());
    const std::vector<uint8_t> redPixels = [&] {
        std::vector<uint8_t> p;
        for (int i = 0; i < width * width; ++i) p.insert(p.end(), {255, 0, 0, 255});
        return p;
    }();
    const auto blue32 = Drawn({{"blue.svg", 32}}, data / "itself", nullptr).front();
    const auto blue100 = Drawn({{"blue.svg", 100}}, data / "itself", nullptr).front();
    ASSERT_NE(blue32, redPixels);

    RasterJobs ahead(assets.path().string(), data / "ahead");
    ahead.Begin({{"blue.svg", 32}, {"badge.svg", 32}});
    EXPECT_EQ(Drawn({{"blue.svg", 100}, {"blue.svg", 32}}, data / "mine", &ahead),
              (std::vector{blue100, redPixels}));
    EXPECT_EQ(Drawn({{"blue.svg", 32}}, data / "mine", &ahead).front(), blue32);
    ahead.Finish();
    EXPECT_FALSE(ahead.Take("badge.svg", width));
    EXPECT_FALSE(ahead.Take("blue.svg", width));

    // Made for other assets (where the same file stands), the jobs are not asked at all.
    fs::create_directories(data / "other-assets");
    std::ofstream(data / "other-assets/blue.svg") << kBlue;
    RasterJobs elsewhere(data / "other-assets", data / "ahead");
    elsewhere.Begin({{"blue.svg", 32}});
    TextureCache cache(screen.renderer(), assets.path().string(), data / "mine", &elsewhere);
    EXPECT_EQ(screen.Pixels(cache.Picture("blue.svg", 32)), blue32);
}

// The workers start before the jobs are known: jobs finished before any were listed (the
// scene did not load) end at once, with nothing to take.
TEST_F(RasterJobsTest, JobsFinishedBeforeAnyAreListedEndWithNothingToTake) {
    RasterJobs ahead(assets.path().string(), data / "ahead");
    ahead.Finish();
    EXPECT_FALSE(ahead.Take("blue.svg", TextureCache::Bucket(32)));
    EXPECT_FALSE(fs::exists(data / "ahead")) << "nothing was made";
}

// Made ahead, each label is the one the texture cache sets itself, pixel for pixel (on one
// line, wrapped, bold, aligned), and the cache takes it rather than setting it again; a label
// not listed the cache sets itself.
TEST_F(RasterJobsTest, LabelsMadeAheadAreThoseTheCacheMakesItself) {
    const std::vector<LabelUse> labels = {{"10", 40, false, 200, 1},
                                          {"SHOP", 32, true, 200, 0},
                                          {"A line too long for its box", 20, false, 90, 2}};
    const LabelUse notListed{"10", 41, false, 200, 1};
    auto drawn = [&](RasterJobs* ahead, const std::vector<LabelUse>& asked) {
        TextureCache cache(screen.renderer(), assets.path().string(), "", ahead);
        std::vector<std::vector<uint8_t>> out;
        for (const LabelUse& l : asked)
            out.push_back(
                screen.Pixels(cache.Label(l.text, l.pixelSize, l.bold, l.wrapWidth, l.align)));
        return out;
    };
    std::vector<LabelUse> asked = labels;
    asked.push_back(notListed);
    const auto itself = drawn(nullptr, asked);
    for (const auto& pixels : itself) EXPECT_FALSE(pixels.empty());

    RasterJobs ahead(assets.path().string(), "");
    ahead.Begin({}, labels);
    EXPECT_EQ(drawn(&ahead, asked), itself);
    for (const LabelUse& l : labels) EXPECT_EQ(ahead.TakeLabel(l), nullptr) << l.text;
}

}  // namespace
