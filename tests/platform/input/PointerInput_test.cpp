/*
 * Drives a small menu and an empty scene with raw pointer events, scripted clicks and keys, and
 * checks who receives them. Input is handed over first and its effect is read after the next Step.
 * A press goes either to a button, which may then click on release, or to steering, which the
 * static Input queries report. Held keys count as steering as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "support/TestDriver.h"

namespace {
// Two buttons that overlap right of the middle (x 590 to 740; Front is drawn last, so on top),
// and a button in a panel that starts hidden.
const char* kMenu = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "Button"}]},
    {"name": "Front", "position": [250, 0, 0],
     "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "children": [
      {"name": "Hidden", "position": [0, 600, 0],
       "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "Button"}]}]}]}]})";

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadSceneText(kMenu);
        // The path is copied into each listener because the loop variable is gone by the time a
        // click comes. Only the last part is logged, so "Canvas/Back" gives "Back". The hidden
        // button gets a listener too, so that a press wrongly reaching it would show.
        for (std::string path : {"Canvas/Back", "Canvas/Front", "Canvas/Panel/Hidden"})
            driver.Get<Button>(path)->AddListener(
                [this, path] { clicks.push_back(path.substr(path.rfind('/') + 1)); });
    }
    TestDriver driver;
    std::vector<std::string> clicks;
};
}  // namespace

TEST_F(PointerTest, APressOnAButtonClicksItAndIsNotTheSteeringPointer) {
    InputSystem& in = driver.input();
    // x 700 lies in the strip where both buttons could take the press.
    in.PointerDown(0, {700, 960});
    driver.Step();
    EXPECT_FALSE(Input::PointerHeld()) << "a press on a button does not steer";
    EXPECT_TRUE(driver.Get<Button>("Canvas/Front")->IsPressed()) << "the top-most button takes it";
    EXPECT_TRUE(clicks.empty()) << "the click comes with the release";
    in.PointerUp(0, {700, 960});
    driver.Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    EXPECT_FALSE(driver.Get<Button>("Canvas/Front")->IsPressed());
    // The release is reported even though a button took the press and the pointer never counted as
    // held.
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
}

TEST_F(PointerTest, AReleaseAwayFromTheButtonDoesNotClick) {
    InputSystem& in = driver.input();
    // Front spans x 590 to 990 and y 860 to 1060, so the press lands on it and the release at y
    // 1500 is far outside. All three events fall in one frame and must still be handled in order.
    in.PointerDown(0, {900, 960});
    in.PointerMove(0, {900, 1500});
    in.PointerUp(0, {900, 1500});
    driver.Step();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerTest, APressOnEmptySpaceIsTheSteeringPointer) {
    driver.input().PointerDown(0, {100, 100});
    driver.Step();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 100);
    // No PointerUp is sent, so the release seen below can come only from the loss of focus.
    driver.input().FocusChanged(false);
    driver.Step();
    EXPECT_FALSE(Input::PointerHeld()) << "losing focus lets go";
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
}

TEST_F(PointerTest, ScriptedClicksGoByNameOrPathAndOnlyToWhatIsShown) {
    driver.Click("Back");
    driver.Step();
    driver.Click("Canvas/Panel/Hidden");
    driver.Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"}) << "a hidden button takes no press";
    // Hidden is itself active, so showing its parent is enough to make it clickable.
    driver.Find("Canvas/Panel")->SetActive(true);
    driver.Click("Hidden");
    driver.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Hidden"}));
    driver.Click("Nobody");
    // Click accepts the unknown name, and the error comes out of the Step that carries it out. A
    // hidden object, by contrast, is found and the click just has no effect.
    EXPECT_THROW(driver.Step(), DataError);
}

TEST(SteeringKeysTest, KeysFeedTheAxesAndCountAsHoldingThePointer) {
    TestDriver driver;
    driver.LoadSceneText(R"({"objects": []})");
    driver.Key("Left", true);
    driver.Key("W", true);
    driver.Step();
    // Left and W give (-1, 1), of length 1.414, which is scaled back to length 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.70711f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.70711f, 1e-4f);
    EXPECT_TRUE(Input::PointerHeld());
    // Left and W are still down from before, since a key stays held until it is reported up. The
    // sum is now (0, 1), which needs no scaling, so the checks can be exact.
    driver.Key("Right", true);
    driver.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "opposite keys cancel";
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    driver.Key("Left", false);
    driver.Key("Right", false);
    driver.Key("W", false);
    driver.Step();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}
