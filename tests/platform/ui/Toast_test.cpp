// The toast: a message that shows over everything for a few seconds, fades, and is replaced
// by the next one; it stays across scene reloads and takes no input.

#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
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
