/*
 * Checks how a horizontal scroll view moves its content during a drag and after it. The fixture
 * loads one scene with inertia on or off and starts the content midway between its ends; the tests
 * then drag, either through simulated pointer input or by calling the view directly, and let time
 * pass. What they compare is the content's anchored x, which falls as the content moves left.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "support/TestDriver.h"

namespace {
// A 400-wide view over a 2000-wide content whose left edge starts at the view's left edge:
// the content's anchored x may go from 0 (first end) to -1600 (last end).
const char* kCarousel = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Scroll",
    "components": [{"type": "RectTransform", "size": [400, 300]},
                   {"type": "ScrollView", "content": "Canvas/Scroll/Content", "inertia": %INERTIA%}],
    "children": [{"name": "Content",
      "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5],
                      "size": [2000, 120]}]}]}]}]})";

class ScrollViewTest : public ::testing::Test {
protected:
    // Every test calls this first, since content and scroll are null until the scene is loaded.
    // The placeholder, 9 characters long, must be replaced before loading because it is not valid
    // JSON. Starting at -800 leaves 800 units of travel either way.
    void Load(bool inertia) {
        std::string scene = kCarousel;
        scene.replace(scene.find("%INERTIA%"), 9, inertia ? "true" : "false");
        driver.LoadSceneText(scene);
        content = driver.Get<RectTransform>("Canvas/Scroll/Content");
        scroll = driver.Get<ScrollView>("Canvas/Scroll");
        content->SetAnchoredPosition({-800, 0});
    }
    float X() const { return content->AnchoredPosition().x; }

    TestDriver driver;
    RectTransform* content = nullptr;
    ScrollView* scroll = nullptr;
};
}  // namespace

TEST_F(ScrollViewTest, DragMovesTheContentByThePointerDistanceWithinBounds) {
    Load(false);
    driver.Drag("Canvas/Scroll", -300);
    driver.Step();
    EXPECT_FLOAT_EQ(X(), -1100);
    EXPECT_FALSE(scroll->IsDragging());
    // Half a second of frames, long enough for any leftover motion to show.
    driver.Step(1.0f / 60, 30);
    EXPECT_FLOAT_EQ(X(), -1100) << "without inertia the content stays where it was let go";
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentOnAndSlowsItDown) {
    Load(true);
    driver.Drag("Canvas/Scroll", -200);
    driver.Step();
    const float released = X();
    const float v0 = scroll->Velocity();
    ASSERT_LT(v0, 0) << "a drag to the left leaves the content moving left";
    driver.Step(1.0f / 60, 20);
    EXPECT_LT(X(), released);
    // Velocity is negative here, so slowing down means rising towards zero.
    EXPECT_GT(scroll->Velocity(), v0) << "it slows down";
    driver.StepSeconds(10);
    EXPECT_EQ(scroll->Velocity(), 0) << "and comes to rest";
    EXPECT_GE(X(), -1600) << "inside the bounds";
}

TEST_F(ScrollViewTest, PullPastAnEndIsDampedAndSpringsBack) {
    // With inertia off, only the spring can move the content after it is let go.
    Load(false);
    content->SetAnchoredPosition({0, 0});
    // The drag is driven by hand so that the position can be read while it is still held, before
    // the spring acts.
    scroll->BeginDrag();
    scroll->DragBy(300);
    EXPECT_GT(X(), 0);
    EXPECT_LT(X(), 300) << "past the end the content follows the pointer only part of the way";
    scroll->EndDrag();
    driver.StepSeconds(1);
    EXPECT_NEAR(X(), 0, 0.01f) << "the spring brings the first end back to the view's edge";

    content->SetAnchoredPosition({-1600, 0});
    driver.Drag("Canvas/Scroll", -250);
    driver.Step();
    EXPECT_LT(X(), -1600);
    driver.StepSeconds(1);
    EXPECT_NEAR(X(), -1600, 0.01f) << "and the last end likewise";
}

TEST_F(ScrollViewTest, ClampedStopsAtTheEnds) {
    Load(false);
    // Set after Load, which finds the view. Unclamped, the drag would end at -800 + 2000 = 1200,
    // well past the first end at 0.
    scroll->movementType = "clamped";
    driver.Drag("Canvas/Scroll", 2000);
    driver.Step();
    EXPECT_FLOAT_EQ(X(), 0);
}
