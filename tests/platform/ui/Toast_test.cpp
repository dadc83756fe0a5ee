// The toast: a message that shows over everything for a few seconds, fades, and is replaced
// by the next one; it stays across scene reloads and takes no input.

#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestDriver.h"

namespace {

constexpr const char* kScene = R"({"objects": [{"name": "Canvas", "components": [
    {"type": "Canvas"}, {"type": "RectTransform", "size": [1080, 1920]}],
  "children": [{"name": "Play", "components": [{"type": "RectTransform", "size": [1080, 1920]},
    {"type": "Button"}]}]}]})";

Image& Strip(Toast& t) {
    return *t.gameObject().Find("Strip")->GetComponent<Image>();
}

}  // namespace

TEST(Toast, ShowsForItsTimeFadesAndIsReplacedByTheNext) {
    TestDriver driver;
    driver.LoadSceneText(kScene);
    driver.Step(0.1f);
    EXPECT_EQ(Toast::Current(), nullptr);

    Toast& toast = Toast::Show("Progress can't be saved");
    EXPECT_EQ(toast.Showing(), "Progress can't be saved");
    EXPECT_GT(toast.gameObject().GetComponent<Canvas>()->sortingOrder, 1000);
    GameObject* strip = toast.gameObject().Find("Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveInHierarchy());
    EXPECT_EQ(strip->Find("Text")->GetComponent<Text>()->text, "Progress can't be saved");

    driver.Step(0.1f, 30);  // 3 s: still there, at full strength
    EXPECT_EQ(toast.Showing(), "Progress can't be saved");
    const uint8_t full = Strip(toast).color.a;
    driver.Step(0.1f, 8);  // 3.8 s: fading
    EXPECT_EQ(toast.Showing(), "Progress can't be saved");
    EXPECT_LT(Strip(toast).color.a, full);
    EXPECT_GT(Strip(toast).color.a, 0);
    driver.Step(0.1f, 3);  // past 4 s: gone
    EXPECT_EQ(toast.Showing(), "");
    EXPECT_FALSE(strip->ActiveInHierarchy());

    // The next message shows at once, at full strength, for its own time, in the same toast.
    Toast::Show("Screenshot saved", 1);
    EXPECT_EQ(Toast::Current(), &toast);
    EXPECT_EQ(toast.Showing(), "Screenshot saved");
    EXPECT_EQ(Strip(toast).color.a, full);
    Toast::Show("Screenshot saved again", 1);
    driver.Step(0.1f, 5);
    EXPECT_EQ(toast.Showing(), "Screenshot saved again");
    driver.Step(0.1f, 6);
    EXPECT_EQ(toast.Showing(), "");
}

// A message may stand near the top, clear of a control in the middle; the next one asked for
// without a place stands below the middle again.
TEST(Toast, AMessageStandsBelowTheMiddleOrNearTheTop) {
    TestDriver driver;
    driver.LoadSceneText(kScene);
    driver.Step();
    auto stripRect = [](Toast& t) {
        return t.gameObject().Find("Strip")->GetComponent<RectTransform>()->CanvasRect();
    };
    const auto below = stripRect(Toast::Show("Screenshot saved"));
    EXPECT_LT(below.y + below.h, 960) << "below the middle";
    const auto top = stripRect(Toast::Show("Not enough stars", 2, Toast::Place::Top));
    EXPECT_GT(top.y, 1300) << "near the top";
    EXPECT_EQ(top.h, below.h);
    const auto again = stripRect(Toast::Show("Screenshot saved"));
    EXPECT_EQ(again.y, below.y);
}

TEST(Toast, StaysAcrossAReloadAndLetsInputThrough) {
    TestDriver driver;
    driver.LoadSceneText(kScene);
    driver.Step();
    Toast& toast = Toast::Show("Progress can't be saved");
    // The strip lies over the full-screen button; a press there still reaches the button.
    EXPECT_EQ(Canvas::HitTest(driver.scene(), {540, 1600}), driver.Get<Button>("Canvas/Play"));

    driver.engine().RequestReload();
    driver.Step();
    driver.Step();
    ASSERT_EQ(Toast::Current(), &toast);
    EXPECT_EQ(toast.Showing(), "Progress can't be saved");
}

// A message with a long path in it stays inside its strip, however it wraps: every letter's
// pixel lies on the strip, and the letters are there to read.
TEST(Toast, ALongMessageStaysInsideItsStrip) {
    TestDriver driver;
    driver.LoadSceneText(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "background": [100, 100, 100, 255]}]}]})");
    driver.Step();
    const std::string folder = "/home/someone/.local/share/Contrail/contrail/screenshots/kept";
    for (const std::string& text : {"Screenshot saved: " + folder +
                                        "/2026-12-24-101638.png\nShare text copied to the "
                                        "clipboard",
                                    "Screenshot saved: " + folder + folder + folder +
                                        "/2026-12-24-101638.png\nIt could "
                                        "not be shared"}) {
        SCOPED_TRACE(text);
        Toast& toast = Toast::Show(text);
        driver.Step();
        RgbImage frame;
        std::string error;
        ASSERT_TRUE(driver.renderer().Capture(frame, error)) << error;
        ASSERT_EQ(frame.width, 1080);
        RectTransform::Rect r =
            toast.gameObject().Find("Strip")->GetComponent<RectTransform>()->CanvasRect();
        // Canvas units are pixels here; y grows up in the canvas and down in the frame.
        const int left = static_cast<int>(r.x), right = static_cast<int>(r.x + r.w);
        const int top = 1920 - static_cast<int>(r.y + r.h), bottom = 1920 - static_cast<int>(r.y);
        int inside = 0, outside = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const uint8_t* p = frame.At(x, y);
                if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
                const bool in = x >= left && x < right && y >= top && y < bottom;
                (in ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0) << "letters outside the strip";
        EXPECT_GT(inside, 2000) << "the letters show";
    }
}
