#include "platform/render/Renderer.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/PngEncoder.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/HouseAdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

namespace {
struct Rgb {
    int r, g, b;
};

// A captured frame.
struct Frame {
    RgbImage image;
    Rgb At(int x, int y) const {
        const uint8_t* p = image.At(x, y);
        return {p[0], p[1], p[2]};
    }
};

Frame Capture(TestDriver& driver) {
    Frame f;
    std::string error;
    EXPECT_TRUE(driver.renderer().Capture(f.image, error)) << error;
    return f;
}

bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A camera over a grey sky and two white pills stacked on the centre, tinted red and blue.
std::string SkyScene(int redOrder, int blueOrder, const std::string& extra = "") {
    return R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "background": [100, 100, 100, 255]}]},
      {"name": "Red", "components": [{"type": "SpriteRenderer", "sprite": "sprites/ui/button_bg.svg",
        "size": [3, 1], "color": [255, 0, 0, 255], "sortingOrder": )" +
           std::to_string(redOrder) + R"(}]},
      {"name": "Blue", "components": [{"type": "SpriteRenderer", "sprite": "sprites/ui/button_bg.svg",
        "size": [3, 1], "color": [0, 0, 255, 255], "sortingOrder": )" +
           std::to_string(blueOrder) + "}]}" + extra + "]}";
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// Width, height, bit depth and colour type from a PNG's header, after checking its signature.
struct PngHeader {
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = -1;
};
PngHeader ReadPngHeader(const std::string& bytes) {
    PngHeader h;
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return h;
    h.width = BigEndian(bytes, 16);
    h.height = BigEndian(bytes, 20);
    h.depth = uint8_t(bytes[24]);
    h.colourType = uint8_t(bytes[25]);
    return h;
}
}  // namespace

TEST(RendererTest, DrawsSvgSpritesTintedInSortingOrderOverTheSky) {
    struct Case {
        int red, blue;
        Rgb centre;
    } cases[] = {{1, 0, {255, 0, 0}}, {0, 1, {0, 0, 255}}, {0, 0, {0, 0, 255}}};
    for (const Case& c : cases) {
        TestDriver driver;
        driver.LoadSceneText(SkyScene(c.red, c.blue));
        driver.Step();
        Frame f = Capture(driver);
        ASSERT_EQ(f.image.width, 1080);
        ASSERT_EQ(f.image.height, 1920);
        SCOPED_TRACE(testing::Message() << "orders red " << c.red << " blue " << c.blue);
        // The pill is 3 x 1 of the 6 x 10 view: 540 x 180 px about the centre.
        EXPECT_TRUE(Near(f.At(540, 940), c.centre)) << "higher order on top, then scene order";
        EXPECT_TRUE(Near(f.At(320, 950), c.centre)) << "the rasterised picture spans its size";
        EXPECT_TRUE(Near(f.At(540, 700), {100, 100, 100})) << "sky above it";
        EXPECT_TRUE(Near(f.At(180, 960), {100, 100, 100})) << "sky beside it";
    }
}

TEST(RendererTest, TheViewFollowsTheCameraAndTurnsWithTheSprite) {
    TestDriver driver;
    driver.LoadSceneText(SkyScene(1, 0));
    driver.Find("Camera")->transform().SetPosition({1.5f, 0, -10});
    driver.Find("Red")->transform().SetRotation(90);
    driver.Step();
    Frame f = Capture(driver);
    // The camera moved right by a quarter of the view, so the centre shows at x = 270; the
    // red pill now stands upright there, and the blue one still lies flat.
    EXPECT_TRUE(Near(f.At(270, 800), {255, 0, 0}));
    EXPECT_TRUE(Near(f.At(100, 940), {0, 0, 255}));
    EXPECT_TRUE(Near(f.At(450, 940), {0, 0, 255}));
}

TEST(RendererTest, KeepsTheGameAreaAt9by16WithBarsOutside) {
    TestDriver driver;
    SdlRenderDevice wide(1000, 900);
    driver.renderer().UseDevice(&wide);
    driver.LoadSceneText(SkyScene(1, 0));
    driver.Step();
    Frame f = Capture(driver);
    ASSERT_EQ(f.image.width, 1000);
    // The area is 506 x 900 in the middle: bars of 247 px on either side.
    EXPECT_TRUE(Near(f.At(100, 450), {0, 0, 0}));
    EXPECT_TRUE(Near(f.At(900, 450), {0, 0, 0}));
    EXPECT_TRUE(Near(f.At(260, 100), {100, 100, 100}));
    EXPECT_TRUE(Near(f.At(500, 440), {255, 0, 0}));
}

// Where the area's edge falls inside a pixel, that column shows what the full-area dimming
// over the world shows, never a bright seam of the world beside it.
TEST(RendererTest, AFullAreaOverlayLeavesNoSeamOfTheWorldAtTheAreasEdges) {
    struct Shape {
        int w, h;
    } shapes[] = {{1000, 900}, {540, 900}, {1366, 700}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        TestDriver driver;
        SdlRenderDevice screen(s.w, s.h);
        driver.renderer().UseDevice(&screen);
        // A white sprite much larger than the view, under a near-black full-area backdrop.
        driver.LoadSceneText(R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera", "background": [255, 255, 255, 255]}]},
          {"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "sprites/ui/button_bg.svg",
            "size": [40, 40], "color": [255, 255, 255, 255]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Dim", "components": [{"type": "RectTransform", "stretch": true, "size": [0, 0]},
              {"type": "Image", "color": [10, 20, 30, 255]}]}]}]})");
        driver.Step();
        Frame f = Capture(driver);
        ScreenLayout l = driver.renderer().Layout();
        ASSERT_GT(l.areaX, 0) << "bars beside the area";
        for (int y = 10; y < s.h; y += 97)
            for (int x : {static_cast<int>(l.areaX), static_cast<int>(l.areaX + l.areaW)}) {
                const Rgb c = f.At(std::min(x, s.w - 1), y);
                EXPECT_TRUE(Near(c, {10, 20, 30}, 12) || Near(c, {0, 0, 0}, 12))
                    << "column " << x << " row " << y << ": " << c.r << ", " << c.g << ", " << c.b;
            }
    }
}

TEST(RendererTest, DrawsTheCanvasOverTheWorld) {
    TestDriver driver;
    driver.LoadSceneText(SkyScene(1, 0, R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0],
          "size": [1080, 300]}, {"type": "Image", "color": [0, 255, 0, 255]}]},
        {"name": "Label", "components": [{"type": "RectTransform", "size": [1080, 400]},
          {"type": "Text", "text": "HELLO", "fontSize": 200, "color": [255, 255, 0, 255], "bold": true}]}]})"));
    driver.Step();
    Frame f = Capture(driver);
    EXPECT_TRUE(Near(f.At(540, 1800), {0, 255, 0})) << "a plain image fills its rectangle";
    EXPECT_TRUE(Near(f.At(540, 1500), {100, 100, 100}));
    int yellow = 0;
    for (int y = 860; y < 1060; y += 2)
        for (int x = 200; x < 880; x += 2) yellow += Near(f.At(x, y), {255, 255, 0}, 40);
    EXPECT_GT(yellow, 1000) << "the label's letters are drawn over the sprites";
}

TEST(RendererTest, TheFocusRingHugsTheButtonsArtNotItsWiderRectangle) {
    // A 900 x 140 button whose 3:1 art shows 420 wide in the middle (x 330 to 750).
    TestDriver driver;
    driver.LoadSceneText(SkyScene(1, 0, R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Wide", "components": [{"type": "RectTransform", "size": [900, 140]},
        {"type": "Image", "sprite": "sprites/ui/button_bg.svg"}, {"type": "Button"}]}]})"));
    driver.Get<Button>("Canvas/Wide")->SetFocused(true);
    driver.Step();
    Frame f = Capture(driver);
    const Rgb gold{255, 214, 90};
    EXPECT_TRUE(Near(f.At(313, 960), gold)) << "the band stands just left of the art";
    EXPECT_TRUE(Near(f.At(767, 960), gold)) << "and just right of it";
    EXPECT_TRUE(Near(f.At(73, 960), {100, 100, 100})) << "not out at the rectangle's edge";
}

namespace {
// An off-screen target that notes where each label texture is drawn.
class LabelPlaces : public SdlRenderDevice {
public:
    LabelPlaces(int w, int h) : SdlRenderDevice(w, h) {}
    DeviceTexture Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                        int align) override {
        DeviceTexture t = SdlRenderDevice::Label(text, pixelSize, bold, wrapWidth, align);
        labels[t.handle] = pixelSize;
        return t;
    }
    void Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint, Blend blend,
              float degreesClockwise, bool flipX, bool flipY) override {
        if (auto it = labels.find(texture.handle); it != labels.end()) {
            placed.push_back(to);
            drawnSizes.push_back(it->second);
        }
        SdlRenderDevice::Draw(texture, to, tint, blend, degreesClockwise, flipX, flipY);
    }
    std::map<const void*, int> labels;  // each label texture's size in pixels
    std::vector<PixelRect> placed;
    std::vector<int> drawnSizes;
};
}  // namespace

// A label is drawn at its own size on whole pixels, whatever its width and the window's: a
// label between two pixels is sampled unevenly on a GPU, some strokes of its letters bright
// and others faint. Labels of odd and even widths, centred, left and right, in window widths
// whose scale puts their rectangles between pixels.
TEST(RendererTest, LabelsStandOnWholePixels) {
    for (int width : {540, 387, 1000}) {
        SCOPED_TRACE(testing::Message() << "window " << width << " wide");
        LabelPlaces screen(width, width * 16 / 9 + 3);
        TestDriver driver;
        driver.LoadSceneText(
            SkyScene(1, 0, R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [
            {"name": "A", "position": [0, 300, 0], "components": [{"type": "RectTransform", "size": [601, 83]},
              {"type": "Text", "text": "Try again in a moment.", "fontSize": 40}]},
            {"name": "B", "position": [13, 100, 0], "components": [{"type": "RectTransform", "size": [333, 101]},
              {"type": "Text", "text": "1", "fontSize": 77, "bold": true}]},
            {"name": "C", "position": [-7, -100, 0], "components": [{"type": "RectTransform", "size": [777, 91]},
              {"type": "Text", "text": "Best 17", "fontSize": 51, "alignment": "right"}]},
            {"name": "D", "position": [5, -300, 0], "components": [{"type": "RectTransform", "size": [555, 61]},
              {"type": "Text", "text": "ok", "fontSize": 33, "alignment": "left"}]}]})"));
        driver.renderer().UseDevice(&screen);
        driver.Step();
        Capture(driver);  // a headless frame is drawn when it is captured
        ASSERT_EQ(screen.placed.size(), 4u);
        for (const PixelRect& r : screen.placed) {
            EXPECT_EQ(r.x, std::round(r.x));
            EXPECT_EQ(r.y, std::round(r.y));
        }
    }
}

// A label that shrinks to fit takes the largest size that fits: one a little too wide for its
// rectangle comes out a little smaller on one line, not at about half its size, which is
// what scaling by its overflow gave once the too-wide line had wrapped onto a second one.
TEST(RendererTest, ALabelALittleTooWideShrinksALittle) {
    const std::string words = "The scores cannot be read";
    LabelPlaces screen(1080, 1920);  // canvas units are pixels here
    screen.Prepare(CONTRAIL_SOURCE_ASSETS);
    const int oneLine = screen.Label(words, 60, true, 0, 1).w;
    for (float share : {0.97f, 0.9f}) {
        const int width = static_cast<int>(oneLine * share);
        SCOPED_TRACE(testing::Message() << width << " of the " << oneLine << " px it needs");
        TestDriver driver;
        driver.LoadSceneText(SkyScene(1, 0,
                                      R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "L", "components": [{"type": "RectTransform", "size": [)" +
                                          std::to_string(width) + R"(, 90]},
            {"type": "Text", "text": ")" + words +
                                          R"(", "fontSize": 60, "bold": true,
             "shrinkToFit": true}]}]})"));
        driver.renderer().UseDevice(&screen);
        screen.placed.clear();
        screen.drawnSizes.clear();
        driver.Step();
        Capture(driver);
        ASSERT_EQ(screen.placed.size(), 1u);
        EXPECT_LE(screen.placed[0].w, width) << "it fits";
        EXPECT_LE(screen.placed[0].h, 90);
        EXPECT_GE(screen.drawnSizes[0], static_cast<int>(60 * share) - 2);
        EXPECT_LT(screen.drawnSizes[0], 60);
    }
}

// The ring belongs to its button's canvas: a canvas above it (a toast, an ad) covers it.
TEST(RendererTest, ACanvasAboveCoversTheFocusRing) {
    TestDriver driver;
    driver.LoadSceneText(SkyScene(1, 0, R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Wide", "components": [{"type": "RectTransform", "size": [900, 140]},
        {"type": "Image", "sprite": "sprites/ui/button_bg.svg"}, {"type": "Button"}]}]},
      {"name": "Above", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Note", "position": [-240, 0, 0], "components": [
          {"type": "RectTransform", "size": [100, 300]}, {"type": "Image", "color": [0, 200, 0, 255]}]}]})"));
    driver.Get<Button>("Canvas/Wide")->SetFocused(true);
    driver.Step();
    Frame f = Capture(driver);
    EXPECT_TRUE(Near(f.At(313, 960), {0, 200, 0})) << "the note covers the ring's left band";
    EXPECT_TRUE(Near(f.At(767, 960), {255, 214, 90})) << "the right band shows";
}

TEST(RendererTest, CapturesAsRgbPngAtTheScreenSize) {
    TestDriver driver;
    driver.LoadSceneText(SkyScene(1, 0));
    driver.Step();
    std::vector<uint8_t> png = ScreenCapture::CapturePng();
    PngHeader h = ReadPngHeader(std::string(png.begin(), png.end()));
    EXPECT_EQ(h.width, 1080u);
    EXPECT_EQ(h.height, 1920u);
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.colourType, 2) << "RGB without alpha";
    EXPECT_EQ(ScreenCapture::Width(), 1080);
    EXPECT_EQ(ScreenCapture::Height(), 1920);
}

TEST(RendererTest, TheProgramWritesTheLastFrameAsPng) {
    TempDir dir;
    auto run = binary_run::Run({"--headless", "--scene", "scenes/engine_demo.json", "--frames", "5",
                                "--screenshot", dir / "shot.png"},
                               dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    PngHeader h = ReadPngHeader(binary_run::Slurp(dir / "shot.png"));
    EXPECT_EQ(h.colourType, 2);
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.width * 16, h.height * 9) << h.width << " x " << h.height;
}

TEST(RendererTest, APictureFileThatCannotBeReadIsLoggedAndSkipped) {
    // An empty file and one that is not a picture: neither may stop the frame.
    TempDir assets;
    std::filesystem::create_directories(assets / "sprites");
    std::ofstream(assets / "sprites/empty.png").close();
    std::ofstream(assets / "sprites/junk.png") << "not a picture";
    TestDriver::Options options;
    options.assetsDir = assets.path().string();
    TestDriver driver(options);
    driver.LoadSceneText(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "background": [100, 100, 100, 255]}]},
      {"name": "Empty", "components": [{"type": "SpriteRenderer", "sprite": "sprites/empty.png"}]},
      {"name": "Junk", "components": [{"type": "SpriteRenderer", "sprite": "sprites/junk.png"}]}]})");
    Log::Clear();
    driver.Step();
    Frame f = Capture(driver);
    ASSERT_EQ(f.image.width, 1080);
    EXPECT_TRUE(Near(f.At(540, 960), {100, 100, 100})) << "only the sky is drawn";
    int logged = 0;
    for (const std::string& line : Log::Lines())
        logged += line.find("cannot draw the picture") != std::string::npos;
    EXPECT_EQ(logged, 2) << "each file is logged once";
}

// A picture drawn larger or turned is sampled smoothly: where two colours of the art meet,
// the pixels between them blend instead of stepping from one to the other. The art is a
// 4 x 2 PNG, red on the left half and blue on the right, drawn 360 px wide.
TEST(RendererTest, APictureDrawnLargerOrTurnedBlendsWhereItsColoursMeet) {
    TempDir assets;
    std::filesystem::create_directories(assets / "sprites");
    RgbImage art;
    art.width = 4;
    art.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            art.pixels.insert(art.pixels.end(),
                              {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255)});
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodePng(art, png, error)) << error;
    std::ofstream(assets / "sprites/halves.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    struct Case {
        const char* what;
        float degrees;
    } cases[] = {{"drawn larger", 0}, {"drawn larger and turned", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDriver::Options options;
        options.assetsDir = assets.path().string();
        TestDriver driver(options);
        driver.LoadSceneText(R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera", "background": [0, 255, 0, 255]}]},
          {"name": "Art", "components": [{"type": "SpriteRenderer", "sprite": "sprites/halves.png",
            "size": [2, 1]}]}]})");
        driver.Find("Art")->transform().SetRotation(c.degrees);
        driver.Step();
        Frame f = Capture(driver);
        ASSERT_EQ(f.image.width, 1080);
        // Along the middle row, through the art's centre where its halves meet.
        int red = 0, blue = 0, blended = 0;
        for (int x = 480; x <= 600; ++x) {
            Rgb p = f.At(x, 960);
            ASSERT_LT(p.g, 40) << "x " << x << ": the art covers the row";
            if (p.r > 235)
                ++red;
            else if (p.b > 235)
                ++blue;
            else
                ++blended;
        }
        EXPECT_GT(red, 0);
        EXPECT_GT(blue, 0);
        EXPECT_GE(blended, 20) << "pixels between red and blue where the halves meet";
    }
}

// The house banner shown at the bottom or the top never covers an edge indicator: with the
// camera and the plane at the origin the four corner indicators stand at (+-2.7, +-4.7),
// near the view's edges, and each shows whole, in every window shape; the banner shows in
// its strip outside the game's area.
TEST(RendererTest, TheHouseBannerLeavesTheCornerIndicatorsInView) {
    struct Shape {
        const char* what;
        int w, h;
    } shapes[] = {
        {"portrait window", 540, 960}, {"wide window", 1280, 720}, {"tall phone", 540, 1170}};
    std::string corners;
    for (float x : {-2.7f, 2.7f})
        for (float y : {-4.7f, 4.7f})
            corners += R"(, {"name": "Sign", "position": [)" + std::to_string(x) + ", " +
                       std::to_string(y) + R"(, 10], "components": [{"type": "SpriteRenderer",
                "sprite": "sprites/ui/button_bg.svg", "size": [0.5, 0.5],
                "color": [255, 0, 0, 255], "sortingOrder": 5}]})";
    for (AdPosition where : {AdPosition::BottomLeft, AdPosition::Top}) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message()
                         << s.what << (where == AdPosition::Top ? " top" : " bottom"));
            TestDriver driver;
            SdlRenderDevice screen(s.w, s.h);
            driver.renderer().UseDevice(&screen);
            driver.LoadSceneText(SkyScene(1, 0, corners));
            HouseAdSdk sdk(0);
            auto banner = sdk.CreateBanner("unit", AdSize::SmartBanner(), where);
            banner->LoadAd(AdRequest::Builder().Build());
            sdk.Overlay();
            driver.Step(0.1f, 2);
            ASSERT_NE(sdk.VisibleBanner(), nullptr);
            Frame f = Capture(driver);

            ScreenLayout l = driver.renderer().Layout();
            const float ppu = std::min(l.areaW / 6, l.areaH / 10);
            const float cx = l.areaX + l.areaW / 2, cy = l.areaY + l.areaH / 2;
            for (float x : {-2.7f, 2.7f})
                for (float y : {-4.7f, 4.7f})
                    for (Vec2 d : {Vec2{0, 0}, Vec2{0, -0.12f}, Vec2{0, 0.12f}}) {
                        int px = static_cast<int>(cx + (x + d.x) * ppu);
                        int py = static_cast<int>(cy - (y + d.y) * ppu);
                        EXPECT_TRUE(Near(f.At(px, py), {255, 0, 0}))
                            << "indicator at " << x << ", " << y << " seen at " << px << ", " << py;
                    }
            // The banner's own colour fills its strip beside its picture and text.
            int stripRow = static_cast<int>(l.stripY + l.stripH / 2);
            EXPECT_TRUE(Near(f.At(1, stripRow), {18, 42, 86}));
            EXPECT_TRUE(Near(f.At(s.w - 2, stripRow), {18, 42, 86}));
        }
    }
}

namespace {
// A small off-screen target that counts as a window: every frame reaches it, and it counts
// the frames begun and presented and the pictures drawn.
class CountingScreen : public SdlRenderDevice {
public:
    CountingScreen() : SdlRenderDevice(108, 192) {}
    bool ShowsFrames() const override { return true; }
    void BeginFrame(const std::string& assetsDir, std::optional<Rgba32> clear) override {
        ++begun;
        SdlRenderDevice::BeginFrame(assetsDir, clear);
    }
    void Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint, Blend blend,
              float degreesClockwise, bool flipX, bool flipY) override {
        ++drawn;
        SdlRenderDevice::Draw(texture, to, tint, blend, degreesClockwise, flipX, flipY);
    }
    void Present() override { ++presented; }
    int begun = 0, presented = 0, drawn = 0;
};

// The sky scene, red over blue, drawn on a counting screen.
struct CountedSky {
    CountedSky() {
        driver.LoadSceneText(SkyScene(1, 0));
        driver.renderer().UseDevice(&screen);
    }
    CountingScreen screen;
    TestDriver driver;
};
}  // namespace

// A sprite is drawn when its turned outline reaches into the view and skipped when it lies
// wholly outside, however it is turned: the view is 6 x 10.67 units at 18 px a unit here, its
// right edge at x = 3 and its top at y = 5.33, and the pill is 3 x 0.5.
TEST(RendererTest, ASpriteIsDrawnOnlyWhenItsTurnedOutlineReachesTheView) {
    struct Case {
        const char* what;
        float x, y, degrees;
        bool drawn;
        int probeX, probeY;  // a pixel it covers, when drawn
    } cases[] = {
        {"flat, its end inside the right edge", 4.2f, 0, 0, true, 106, 96},
        {"flat, wholly beyond the right edge", 4.6f, 0, 0, false, 0, 0},
        {"upright, just beyond the right edge", 3.3f, 0, 90, false, 0, 0},
        {"upright, its end hanging in from above", 0, 6.33f, 90, true, 54, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingScreen screen;
        TestDriver driver;
        driver.LoadSceneText(R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera", "background": [100, 100, 100, 255]}]},
          {"name": "Pill", "components": [{"type": "SpriteRenderer",
            "sprite": "sprites/ui/button_bg.svg", "size": [3, 0.5], "color": [255, 0, 0, 255]}]}]})");
        driver.renderer().UseDevice(&screen);
        GameObject* pill = driver.Find("Pill");
        pill->transform().SetPosition({c.x, c.y, 0});
        pill->transform().SetRotation(c.degrees);
        driver.Step();
        EXPECT_EQ(screen.drawn, c.drawn ? 1 : 0);
        if (c.drawn) {
            EXPECT_TRUE(Near(Capture(driver).At(c.probeX, c.probeY), {255, 0, 0}));
        }
    }
}

// A sorting order changed between frames draws the sprites in the new order from the next
// frame on, each once, also when the sprite that changed comes after one already walked.
TEST(RendererTest, ASortingOrderChangedInPlayRedrawsInTheNewOrder) {
    struct Case {
        const char* what;
        int red, blue;  // the orders given after the first frame (red 1 over blue 0)
        Rgb centre;
    } cases[] = {
        {"unchanged", 1, 0, {255, 0, 0}},
        {"the later sprite raised over the other", 1, 2, {0, 0, 255}},
        {"the earlier sprite lowered under the other", -1, 0, {0, 0, 255}},
        {"the two swapped", 0, 1, {0, 0, 255}},
        {"both raised, keeping their order", 6, 5, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedSky sky;
        CountingScreen& screen = sky.screen;
        TestDriver& driver = sky.driver;
        driver.Step();
        ASSERT_TRUE(Near(Capture(driver).At(54, 96), {255, 0, 0}));
        driver.Find("Red")->GetComponent<SpriteRenderer>()->sortingOrder = c.red;
        driver.Find("Blue")->GetComponent<SpriteRenderer>()->sortingOrder = c.blue;
        screen.drawn = 0;
        driver.Step();
        EXPECT_EQ(screen.drawn, 2);
        EXPECT_TRUE(Near(Capture(driver).At(54, 96), c.centre));
    }
}

// What game code changes on a sprite shows in the next frame also where the walk passed over
// the sprite outside the view: a size that brings it in or takes it out (red over blue, both
// 3 x 1 on the middle row), and a sorting order changed while it was away.
TEST(RendererTest, ASpriteChangedOutsideTheViewDrawsAsChanged) {
    struct Case {
        const char* what;
        float x;  // where red stands in the first frame
        int drawnBefore;
        Vec2 size;  // red's size, sorting order and place given after it
        int order;
        float xAfter;
        int drawnAfter;
        int probeX;  // a pixel of the middle row, and its colour in the second frame
        Rgb probe;
    } cases[] = {
        {"grown into the view", 4.6f, 1, {6, 1}, 1, 4.6f, 2, 104, {255, 0, 0}},
        {"shrunk out of the view", 4.2f, 2, {1, 1}, 1, 4.2f, 1, 105, {100, 100, 100}},
        {"put under the other while away, then back", 10, 1, {3, 1}, -1, 0, 2, 54, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedSky sky;
        CountingScreen& screen = sky.screen;
        TestDriver& driver = sky.driver;
        GameObject& red = *driver.Find("Red");
        red.transform().SetPosition({c.x, 0, 0});
        driver.Step();
        ASSERT_EQ(screen.drawn, c.drawnBefore);
        auto* sprite = red.GetComponent<SpriteRenderer>();
        if (!(sprite->Size() == c.size)) sprite->SetSize(c.size);
        sprite->sortingOrder = c.order;
        red.transform().SetPosition({c.xAfter, 0, 0});
        screen.drawn = 0;
        driver.Step();
        EXPECT_EQ(screen.drawn, c.drawnAfter);
        EXPECT_TRUE(Near(Capture(driver).At(c.probeX, 96), c.probe));
    }
}

namespace {
// Notes each sprite drawn: where its centre is and how far it is turned.
class DrawnPlaces : public SdlRenderDevice {
public:
    DrawnPlaces() : SdlRenderDevice(108, 192) {}
    bool ShowsFrames() const override { return true; }
    void Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint, Blend blend,
              float degreesClockwise, bool flipX, bool flipY) override {
        drawn.push_back({to.x + to.w / 2, to.y + to.h / 2, degreesClockwise});
        SdlRenderDevice::Draw(texture, to, tint, blend, degreesClockwise, flipX, flipY);
    }
    void Present() override {}
    struct Place {
        float x, y, degreesClockwise;
    };
    std::vector<Place> drawn;
};

// Moves its object half a unit to the right in every frame hook, after the step, as a game
// places a missile afresh.
class HopAfterStep : public Component {
public:
    static void DescribeFields(FieldList<HopAfterStep>&) {}
    Vec2 placed{};  // where it was put last

private:
    void OnFrame() override {
        const Vec3 p = transform().Position() + Vec3{0.5f, 0, 0};
        transform().SetPosition(p);
        placed = p.xy();
    }
};
}  // namespace

// Each frame draws a sprite where its object stands after that frame's step and hooks: a
// body's pose of that step, also for an object that game code moved after the step, one
// with two bodies (it follows one), and one whose parent flies a body of its own.
TEST(RendererTest, ASpriteIsDrawnWhereItsBodyStandsAfterEachStep) {
    ComponentRegistry::Register<HopAfterStep>("HopAfterStep");
    const std::string sprite =
        R"({"type": "SpriteRenderer", "sprite": "sprites/ui/button_bg.svg", "size": [1, 0.5]})";
    struct Case {
        const char* what;
        std::string objects;
        const char* drawnPath;  // the object whose sprite is watched
        bool hops;              // drawn where its hook put it, else where its body is
    } cases[] = {
        {"a body flying on its own",
         R"({"name": "A", "components": [{"type": "Rigidbody2D"}, )" + sprite + "]}", "A", false},
        {"moved by game code after the step",
         R"({"name": "A", "components": [{"type": "Rigidbody2D"}, {"type": "HopAfterStep"}, )" +
             sprite + "]}",
         "A", true},
        {"an object with two bodies",
         R"({"name": "A", "components": [{"type": "Rigidbody2D"}, {"type": "Rigidbody2D"}, )" +
             sprite + "]}",
         "A", false},
        {"under a parent with a body",
         R"({"name": "P", "components": [{"type": "Rigidbody2D"}], "children": [
            {"name": "A", "position": [0.5, 0, 0], "components": [{"type": "Rigidbody2D"}, )" +
             sprite + "]}]}",
         "P/A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnPlaces screen;
        TestDriver driver;
        driver.LoadSceneText(
            R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}, )" + c.objects +
            "]}");
        driver.renderer().UseDevice(&screen);
        // Each body flies its own way: a parent's motion and a second body's differ.
        float speed = 1;
        for (const char* path : {"P", "A", "P/A"}) {
            GameObject* o = driver.scene().Find(path);
            if (!o) continue;
            for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>()) {
                rb->SetVelocity({speed, -speed / 2});
                rb->SetAngularVelocity(40 * speed);
                speed += 1;
            }
        }
        GameObject& a = *driver.Find(c.drawnPath);
        for (int frame = 0; frame < 4; ++frame) {
            screen.drawn.clear();
            driver.Step(0.02f);
            // Read from the followed body itself: asking the object would take its pose.
            const b2Body* body = nullptr;
            for (Rigidbody2D* rb : a.GetComponents<Rigidbody2D>())
                if (rb->body() == a.transform().FollowedBody()) body = rb->body();
            ASSERT_NE(body, nullptr);
            ASSERT_EQ(screen.drawn.size(), 1u);
            const Vec2 at = c.hops ? a.GetComponent<HopAfterStep>()->placed
                                   : Vec2{body->GetPosition().x, body->GetPosition().y};
            EXPECT_NEAR(screen.drawn[0].x, 54 + at.x * 18, 1e-3) << "frame " << frame;
            EXPECT_NEAR(screen.drawn[0].y, 96 - at.y * 18, 1e-3) << "frame " << frame;
            EXPECT_NEAR(screen.drawn[0].degreesClockwise, -body->GetAngle() * 180 / b2_pi, 1e-3)
                << "frame " << frame;
        }
    }
}

// A window paced to the display leaves undone a frame that would draw what it shows: a menu
// or a paused run standing still costs next to nothing. Anything that changes the picture,
// a lost picture, or a capture draws it again; without skipping every frame is drawn.
TEST(RendererTest, AFrameThatWouldDrawWhatTheWindowShowsIsLeftUndone) {
    CountingScreen screen;
    TestDriver driver;
    driver.LoadSceneText(SkyScene(1, 0, R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform", "size": [600, 200]},
        {"type": "Text", "text": "12", "fontSize": 120}]}]})"));
    Renderer& renderer = driver.renderer();
    renderer.UseDevice(&screen);
    renderer.SkipUnchangedFrames(true);
    auto expectDrawn = [&](int frames, const char* why) {
        EXPECT_EQ(screen.begun, frames) << why;
        EXPECT_EQ(screen.presented, frames) << why;
        EXPECT_EQ(renderer.FramesDrawn(), static_cast<uint64_t>(frames)) << why;
    };

    driver.Step(1.0f / 60, 10);
    expectDrawn(1, "a still scene is drawn once");
    struct Change {
        const char* what;
        void (*apply)(TestDriver&);
    };
    const Change changes[] = {
        {"a sprite moves",
         [](TestDriver& d) {
             d.Find("Red")->transform().SetPosition({0.01f, 0, 0});
         }},
        {"a tint changes",
         [](TestDriver& d) {
             d.Get<SpriteRenderer>("Blue")->color = {0, 0, 254, 255};
         }},
        {"a label's text changes", [](TestDriver& d) { d.Get<Text>("Canvas/Label")->text = "13"; }},
        {"the camera moves",
         [](TestDriver& d) {
             d.Find("Camera")->transform().SetPosition({0, 0.01f, -10});
         }},
        {"the picture was lost", [](TestDriver& d) { d.renderer().Invalidate(); }},
    };
    int drawn = 1;
    for (const Change& c : changes) {
        c.apply(driver);
        driver.Step(1.0f / 60, 5);
        expectDrawn(++drawn, c.what);
    }

    // A capture after a frame left undone draws it (to read it, not to show it), and reads
    // the right picture.
    Frame f = Capture(driver);
    EXPECT_EQ(screen.begun, ++drawn);
    EXPECT_EQ(screen.presented, drawn - 1);
    EXPECT_TRUE(Near(f.At(54, 94), {255, 0, 0})) << "the red pill on top, in the middle";
    EXPECT_TRUE(Near(f.At(54, 20), {100, 100, 100})) << "the sky above it";

    renderer.SkipUnchangedFrames(false);
    driver.Step(1.0f / 60, 3);
    EXPECT_EQ(screen.begun, drawn + 3) << "without skipping every frame is drawn";
    EXPECT_EQ(screen.presented, drawn - 1 + 3);
}

namespace {
// An off-screen target that keeps the names of the pictures asked for; `seesOpacity` false
// hides which pictures are opaque, so the renderer draws everything under them.
class PictureWatch : public SdlRenderDevice {
public:
    PictureWatch(int w, int h, bool seesOpacity)
        : SdlRenderDevice(w, h), seesOpacity_(seesOpacity) {}
    DeviceTexture Picture(const std::string& path, float pixelWidth) override {
        asked.push_back(path);
        DeviceTexture t = SdlRenderDevice::Picture(path, pixelWidth);
        t.opaque = t.opaque && seesOpacity_;
        return t;
    }
    bool Asked(const std::string& path) const {
        return std::find(asked.begin(), asked.end(), path) != asked.end();
    }
    std::vector<std::string> asked;

private:
    bool seesOpacity_;
};
}  // namespace

// A canvas that hides the whole area under something opaque (the menu's backdrop) spares the
// world's drawing, and the frame comes out exactly as when everything is drawn, and as when
// there is no world at all; a cover that lets anything through still shows the world.
TEST(RendererTest, AnOpaqueFullAreaCoverSkipsTheWorldAndDrawsTheSameFrame) {
    const std::string world = "sprites/sky.svg";
    struct Case {
        const char* what;
        Rgba32 canvasBackground;
        const char* cover;  // the cover widget's RectTransform size and Image fields
        bool hides;
    } cases[] = {
        {"the menu's backdrop",
         {},
         R"("size": [0, 0]}, {"type": "Image",
           "sprite": "sprites/ui/menu_bg.svg", "preserveAspect": false)",
         true},
        {"a plain opaque colour",
         {},
         R"("size": [0, 0]}, {"type": "Image", "color": [9, 80, 40, 255])",
         true},
        {"an opaque canvas background",
         {30, 20, 10, 255},
         R"("size": [600, 900]}, {"type": "Image", "color": [200, 0, 0, 120])",
         true},
        {"the backdrop made translucent",
         {},
         R"("size": [0, 0]}, {"type": "Image",
           "sprite": "sprites/ui/menu_bg.svg", "preserveAspect": false, "color": [255, 255, 255, 200])",
         false},
        {"the backdrop short of the edges",
         {},
         R"("size": [30, 30]}, {"type": "Image",
           "sprite": "sprites/ui/menu_bg.svg", "preserveAspect": false)",
         false},
        {"a picture with transparent parts",
         {},
         R"("size": [0, 0]}, {"type": "Image",
           "sprite": "sprites/ui/button_bg.svg", "preserveAspect": false)",
         false},
        {"a translucent canvas background",
         {30, 20, 10, 220},
         R"("size": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0])",
         false},
    };
    struct Shape {
        int w, h;
    } shapes[] = {{270, 480}, {500, 450}};
    for (const Case& c : cases) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << s.w << " x " << s.h);
            // Drawn by a target that sees opacity, by one blind to it, and blind with no world.
            struct Run {
                bool sees, world;
                Frame frame;
                bool worldAsked = false;
            } runs[] = {{true, true, {}}, {false, true, {}}, {false, false, {}}};
            for (Run& run : runs) {
                const std::string scene =
                    R"({"objects": [
                  {"name": "Camera", "components": [{"type": "Camera", "background": [100, 100, 100, 255]}]},
                  {"name": "Sky", "active": )" +
                    std::string(run.world ? "true" : "false") +
                    R"(, "components": [{"type": "SpriteRenderer", "sprite": ")" + world +
                    R"(", "size": [8, 12], "color": [255, 120, 0, 255]}]},
                  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                    {"name": "Cover", "components": [{"type": "RectTransform", "stretch": true, )" +
                    c.cover + R"(}]},
                    {"name": "Label", "components": [{"type": "RectTransform", "size": [900, 300]},
                      {"type": "Text", "text": "PLAY", "fontSize": 160, "color": [255, 255, 0, 255]}]}]}]})";
                TestDriver driver;
                PictureWatch screen(s.w, s.h, run.sees);
                driver.renderer().UseDevice(&screen);
                driver.LoadSceneText(scene);
                driver.Get<Canvas>("Canvas")->background = c.canvasBackground;
                driver.Step();
                run.frame = Capture(driver);
                run.worldAsked = screen.Asked(world);
            }
            EXPECT_EQ(runs[0].worldAsked, !c.hides) << "the world is drawn unless it is hidden";
            auto differing = [](const Frame& a, const Frame& b) {
                EXPECT_EQ(a.image.pixels.size(), b.image.pixels.size());
                size_t n = 0;
                for (size_t i = 0; i < std::min(a.image.pixels.size(), b.image.pixels.size()); ++i)
                    n += a.image.pixels[i] != b.image.pixels[i];
                return n;
            };
            EXPECT_EQ(differing(runs[0].frame, runs[1].frame), 0u) << "as when all is drawn";
            if (c.hides)
                EXPECT_EQ(differing(runs[0].frame, runs[2].frame), 0u) << "as with no world";
            else
                EXPECT_GT(differing(runs[0].frame, runs[2].frame), 0u) << "the world shows";
        }
    }
}

namespace {
// An off-screen target that keeps each picture asked for, with its width, and each label,
// once.
class PictureUses : public SdlRenderDevice {
public:
    using SdlRenderDevice::SdlRenderDevice;
    DeviceTexture Picture(const std::string& path, float pixelWidth) override {
        PictureUse use{path, pixelWidth};
        if (std::find(uses.pictures.begin(), uses.pictures.end(), use) == uses.pictures.end())
            uses.pictures.push_back(use);
        return SdlRenderDevice::Picture(path, pixelWidth);
    }
    DeviceTexture Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                        int align) override {
        // Only those that make a picture: an empty text makes none.
        const DeviceTexture made = SdlRenderDevice::Label(text, pixelSize, bold, wrapWidth, align);
        LabelUse use{text, pixelSize, bold, wrapWidth, align};
        if (made && std::find(uses.labels.begin(), uses.labels.end(), use) == uses.labels.end())
            uses.labels.push_back(use);
        return made;
    }
    FrameUses uses;
};
}  // namespace

// Before a screen exists, the renderer tells the pictures and labels its next frame asks for
// on a screen of a given size: each one the frame then asks for, at the same width and in the
// same order, and nothing it does not ask for (a transparent image, an inactive one, the world
// under an opaque cover, an empty text).
TEST(RendererTest, TellsThePicturesTheNextFrameAsksForBeforeAScreenExists) {
    struct Case {
        const char* what;
        int backdropAlpha;
        int w, h;
    } cases[] = {
        {"the world hidden by the backdrop", 255, 270, 480},
        {"the world under a translucent backdrop", 200, 270, 480},
        {"with bars", 255, 500, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scene = R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera"}]},
          {"name": "Plane", "components": [{"type": "SpriteRenderer",
            "sprite": "sprites/planes/plane1.svg", "size": [1, 1]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Backdrop", "components": [{"type": "RectTransform", "stretch": true,
              "size": [0, 0]}, {"type": "Image", "sprite": "sprites/ui/menu_bg.svg",
              "preserveAspect": false, "color": [255, 255, 255, )" +
                                  std::to_string(c.backdropAlpha) + R"(]}]},
            {"name": "Play", "components": [{"type": "RectTransform", "size": [300, 300]},
              {"type": "Image", "sprite": "sprites/ui/play.svg"}]},
            {"name": "Unseen", "components": [{"type": "RectTransform", "size": [300, 300]},
              {"type": "Image", "sprite": "sprites/ui/star.svg", "color": [255, 255, 255, 0]}]},
            {"name": "Away", "active": false, "components": [{"type": "RectTransform"},
              {"type": "Image", "sprite": "sprites/ui/home.svg"}]},
            {"name": "Score", "components": [{"type": "RectTransform", "size": [200, 90]},
              {"type": "Text", "text": "10", "fontSize": 88}]},
            {"name": "Title", "components": [{"type": "RectTransform", "size": [400, 60]},
              {"type": "Text", "text": "SHOP", "fontSize": 64, "bold": true,
               "alignment": "left"}]},
            {"name": "Nothing", "components": [{"type": "RectTransform", "size": [400, 60]},
              {"type": "Text", "text": ""}]}]}]})";
        TestDriver driver;
        driver.renderer().UseDevice(nullptr);
        driver.LoadSceneText(scene);
        const FrameUses told = driver.renderer().UsesOfNextFrame(c.w, c.h);
        PictureUses screen(c.w, c.h);
        driver.renderer().UseDevice(&screen);
        driver.Step();
        Capture(driver);
        EXPECT_EQ(told.pictures, screen.uses.pictures);
        EXPECT_EQ(told.labels, screen.uses.labels);
        auto isTold = [&told](const char* path) {
            return std::any_of(told.pictures.begin(), told.pictures.end(),
                               [path](const PictureUse& u) { return u.path == path; });
        };
        EXPECT_TRUE(isTold("sprites/ui/menu_bg.svg") && isTold("sprites/ui/play.svg"));
        EXPECT_EQ(isTold("sprites/planes/plane1.svg"), c.backdropAlpha < 255);
        ASSERT_EQ(told.labels.size(), 2u);
        EXPECT_EQ(told.labels[1].text, "SHOP");
        EXPECT_TRUE(told.labels[1].bold);
        const FrameUses none = driver.renderer().UsesOfNextFrame(0, 0);
        EXPECT_TRUE(none.pictures.empty() && none.labels.empty());
    }
}
