// A dialog that slides in when it is shown: where its parts stand over game time, and that
// its buttons take no press of any kind until they stand at rest.

#include "platform/ui/SlideIn.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestDriver.h"

namespace {

// A dialog over a blocking backdrop: a panel with Ok at the canvas centre (where the
// backdrop's own centre is), a Close button with the "back" shortcut beside it, and a button
// the scene keeps switched off. Frames of 1/8 s keep the sums of times exact.
constexpr const char* kScene = R"({"objects": [{"name": "Canvas",
  "components": [{"type": "Canvas"}, {"type": "RectTransform", "size": [1080, 1920]}],
  "children": [{"name": "Dialog", "active": false,
    "components": [{"type": "RectTransform", "size": [0, 0], "stretch": true},
      {"type": "SlideIn", "parts": ["Canvas/Dialog/Panel", "Canvas/Dialog/Close"],
       "backdrop": "Canvas/Dialog/Backdrop", "offset": [0, -1500], "delay": 0.25,
       "seconds": 0.5}],
    "children": [
      {"name": "Backdrop", "components": [
        {"type": "RectTransform", "size": [0, 0], "stretch": true},
        {"type": "Image", "color": [0, 0, 0, 160], "blocksPointer": true}]},
      {"name": "Panel", "components": [{"type": "RectTransform", "size": [600, 600]},
        {"type": "Image"}],
       "children": [
         {"name": "Ok", "components": [{"type": "RectTransform", "size": [200, 100]},
           {"type": "Button", "firstFocus": true}]},
         {"name": "Off", "position": [0, -200], "components": [
           {"type": "RectTransform", "size": [200, 100]},
           {"type": "Button", "interactable": false}]}]},
      {"name": "Close", "position": [400, 800], "components": [
        {"type": "RectTransform", "size": [100, 100]},
        {"type": "Button", "shortcuts": ["back"]}]}]}]}]})";

constexpr float kDt = 0.125f;

class SlideInTest : public ::testing::Test {
protected:
    SlideInTest() {
        driver.LoadSceneText(kScene);
        driver.Step(kDt);
        dialog = driver.Find("Canvas/Dialog");
        driver.Get<Button>("Canvas/Dialog/Panel/Ok")->AddListener([this] { ++okClicks; });
        driver.Get<Button>("Canvas/Dialog/Close")->AddListener([this] { ++closeClicks; });
    }
    SlideIn& slide() { return *driver.Get<SlideIn>("Canvas/Dialog"); }
    Vec2 At(const char* path) { return driver.Get<RectTransform>(path)->AnchoredPosition(); }
    float PanelY() { return At("Canvas/Dialog/Panel").y; }
    uint8_t Dim() { return driver.Get<Image>("Canvas/Dialog/Backdrop")->color.a; }
    bool Interactable(const char* path) { return driver.Get<Button>(path)->interactable; }
    void Press(const char* key) {
        driver.Key(key, true);
        driver.Key(key, false);
    }

    TestDriver driver;
    GameObject* dialog = nullptr;
    int okClicks = 0;
    int closeClicks = 0;
};

}  // namespace

TEST_F(SlideInTest, HoldsOffScreenThenSlidesInSlowingAsItArrives) {
    EXPECT_FLOAT_EQ(PanelY(), 0) << "the scene's place, before it is ever shown";
    dialog->SetActive(true);
    // Shown: everything at once, but the parts wait off where the offset puts them.
    EXPECT_FLOAT_EQ(PanelY(), -1500);
    EXPECT_FLOAT_EQ(At("Canvas/Dialog/Close").y, 800 - 1500) << "the parts move together";
    EXPECT_EQ(Dim(), 0) << "the backdrop starts clear";
    EXPECT_FALSE(slide().AtRest());
    EXPECT_FLOAT_EQ(slide().Duration(), 0.75f);

    driver.Step(kDt, 2);  // 0.25 s: the end of the hold, with nothing dimmed yet
    EXPECT_FLOAT_EQ(PanelY(), -1500);
    EXPECT_EQ(Dim(), 0);

    // On the way: each frame nearer, past where an even pace would be, and darker.
    float last = PanelY();
    uint8_t lastDim = Dim();
    for (int frame = 1; frame <= 3; ++frame) {
        driver.Step(kDt);
        EXPECT_GT(PanelY(), last) << frame;
        EXPECT_GT(PanelY(), -1500 * (1 - frame / 4.0f)) << frame;
        EXPECT_LT(PanelY(), 0) << frame;
        EXPECT_GT(Dim(), lastDim) << frame;
        EXPECT_LT(Dim(), 160) << frame;
        EXPECT_FALSE(slide().AtRest()) << frame;
        last = PanelY();
        lastDim = Dim();
    }

    driver.Step(kDt);  // 0.75 s: at rest, exactly where the scene placed it
    EXPECT_TRUE(slide().AtRest());
    EXPECT_EQ(At("Canvas/Dialog/Panel"), (Vec2{0, 0}));
    EXPECT_EQ(At("Canvas/Dialog/Close"), (Vec2{400, 800}));
    EXPECT_EQ(Dim(), 160) << "the backdrop's own colour";
    driver.Step(kDt, 4);
    EXPECT_EQ(At("Canvas/Dialog/Panel"), (Vec2{0, 0}));
}

TEST_F(SlideInTest, ButtonsTakeNoPressByPointerOrKeyUntilAtRest) {
    dialog->SetActive(true);
    for (int frame = 0; frame < 5; ++frame) {
        // A tap on the moving button, a tap where it will stand, Enter, and Esc.
        driver.Click("Canvas/Dialog/Panel/Ok");
        driver.Step(kDt / 4);
        driver.Click("Canvas/Dialog/Backdrop");
        Press("Return");
        Press("Escape");
        driver.Step(kDt * 3 / 4);
        ASSERT_FALSE(slide().AtRest()) << frame;
        EXPECT_EQ(okClicks, 0) << frame;
        EXPECT_EQ(closeClicks, 0) << frame;
    }

    driver.Step(kDt);
    ASSERT_TRUE(slide().AtRest());
    driver.Click("Canvas/Dialog/Panel/Ok");
    driver.Step(kDt);
    EXPECT_EQ(okClicks, 1);
    Press("Return");
    driver.Step(kDt);
    EXPECT_EQ(okClicks, 2) << "the focus starts on the first-focus button";
    Press("Escape");
    driver.Step(kDt);
    EXPECT_EQ(closeClicks, 1);
    EXPECT_FALSE(Interactable("Canvas/Dialog/Panel/Off"))
        << "what the scene switched off stays off";
}

TEST_F(SlideInTest, StandsStillWhilePausedAndStartsOverAtEachShow) {
    dialog->SetActive(true);
    driver.Step(kDt, 3);
    const float paused = PanelY();
    const uint8_t pausedDim = Dim();
    driver.engine().SetPaused(true);
    driver.Step(kDt, 10);
    EXPECT_EQ(PanelY(), paused);
    EXPECT_EQ(Dim(), pausedDim);
    EXPECT_FALSE(Interactable("Canvas/Dialog/Panel/Ok"));
    driver.engine().SetPaused(false);
    driver.Step(kDt, 2);
    EXPECT_FALSE(slide().AtRest()) << "the paused frames do not count";
    driver.Step(kDt);
    EXPECT_TRUE(slide().AtRest());

    // Put away mid-way, it is left in place and pressable (as the scene has it) ...
    dialog->SetActive(false);
    dialog->SetActive(true);
    driver.Step(kDt, 3);
    dialog->SetActive(false);
    EXPECT_EQ(At("Canvas/Dialog/Panel"), (Vec2{0, 0}));
    EXPECT_TRUE(Interactable("Canvas/Dialog/Panel/Ok"));
    EXPECT_TRUE(Interactable("Canvas/Dialog/Close"));
    // ... and shown again it comes in from the start.
    dialog->SetActive(true);
    EXPECT_FLOAT_EQ(PanelY(), -1500);
    EXPECT_EQ(Dim(), 0);
    EXPECT_FALSE(Interactable("Canvas/Dialog/Panel/Ok"));
}
