// The menus without a pointer: where the keyboard and gamepad focus starts, how the arrows
// move it, which buttons it passes over, what Enter, Esc and P press, and when the arrows
// steer instead.

#include "platform/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/TestDriver.h"

namespace {
// A cross of buttons round Middle (the first focus), 200 x 100 each, canvas units from the
// middle of the screen: Up (0, 500), Down (0, -500), Left (-400, 0), Right (400, 0), and Near
// (200, 180), nearer to Middle than Right but off to the side. Between Middle and its
// neighbours lie three buttons no pointer could press: Hidden (0, 250, inactive), Disabled
// (0, -250, not interactable) and Covered (-200, 0, under a backdrop that catches presses).
// Back carries the "back" shortcut, Pause the "pause" one. A dialog on a canvas above
// (inactive at first) covers everything with a backdrop and has its own Close ("back").
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Middle", "components": [{"type": "RectTransform", "size": [200, 100]},
                                      {"type": "Button", "firstFocus": true}]},
    {"name": "Up", "position": [0, 500, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Down", "position": [0, -500, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Left", "position": [-400, 0, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Right", "position": [400, 0, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Near", "position": [200, 180, 0],
     "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Button"}]},
    {"name": "Hidden", "active": false, "position": [0, 250, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Disabled", "position": [0, -250, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]},
                    {"type": "Button", "interactable": false}]},
    {"name": "Covered", "position": [-200, 0, 0],
     "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Button"}]},
    {"name": "Cover", "position": [-200, 0, 0],
     "components": [{"type": "RectTransform", "size": [120, 120]},
                    {"type": "Image", "blocksPointer": true}]},
    {"name": "Back", "position": [-400, 800, 0],
     "components": [{"type": "RectTransform", "size": [150, 100]},
                    {"type": "Button", "shortcuts": ["back"]}]},
    {"name": "Pause", "position": [400, 800, 0],
     "components": [{"type": "RectTransform", "size": [150, 100]},
                    {"type": "Button", "shortcuts": ["pause"]}]}]},
  {"name": "Dialog", "active": false,
   "components": [{"type": "Canvas", "sortingOrder": 10},
                  {"type": "RectTransform", "size": [1080, 1920]}],
   "children": [
    {"name": "Backdrop", "components": [{"type": "RectTransform", "size": [0, 0], "stretch": true},
                                        {"type": "Image", "blocksPointer": true}]},
    {"name": "Close", "position": [300, 600, 0],
     "components": [{"type": "RectTransform", "size": [130, 130]},
                    {"type": "Button", "shortcuts": ["back"]}]}]}]})";

// Seven buttons in a column, Row0 at the top (the first focus) down to Row6; with a joystick
// under them, as in a run.
std::string Column(bool withStick = false) {
    std::string rows;
    for (int i = 0; i < 7; ++i)
        rows += R"({"name": "Row)" + std::to_string(i) + R"(", "position": [0, )" +
                std::to_string(700 - 200 * i) +
                R"(, 0], "components": [{"type": "RectTransform", "size": [200, 100]},
                   {"type": "Button")" +
                (i == 0 ? R"(, "firstFocus": true)" : "") + "}]},";
    const std::string stick = withStick ? R"({"name": "Stick", "position": [0, -800, 0],
        "components": [{"type": "RectTransform", "size": [300, 300]}, {"type": "Joystick"}]})"
                                        : R"({"name": "Nothing"})";
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           rows + stick + "]}]}";
}

class FocusNavigatorTest : public ::testing::Test {
public:
    void SetUp() override { Load(kScene); }

    // A fresh program on `scene`.
    void Load(const std::string& scene) {
        owned.reset();
        owned = std::make_unique<TestDriver>();
        owned->LoadSceneText(scene);
        clicks.clear();
        for (const char* path : {"Canvas/Middle", "Canvas/Up", "Canvas/Down", "Canvas/Left",
                                 "Canvas/Right", "Canvas/Near", "Canvas/Hidden", "Canvas/Disabled",
                                 "Canvas/Covered", "Canvas/Back", "Canvas/Pause", "Dialog/Close"}) {
            if (!driver().scene().Find(path)) continue;
            const std::string name = std::string(path).substr(std::string(path).find('/') + 1);
            driver().Get<Button>(path)->AddListener([this, name] { clicks.push_back(name); });
        }
        driver().Step();
    }

    // A key pressed and let go, a frame each.
    void Press(Key key) {
        driver().input().KeyChanged(key, true);
        driver().Step();
        driver().input().KeyChanged(key, false);
        driver().Step();
    }
    void Pad(InputSystem::GamepadButton button) {
        driver().input().GamepadButtonDown(button);
        driver().Step();
        driver().input().GamepadButtonUp(button);
        driver().Step();
    }

    // The name of the focused button ("" for none) and whether its ring shows.
    std::string Focused() {
        Button* b = driver().input().navigator().Focused();
        return b ? b->gameObject().name : "";
    }
    bool RingShows() {
        Button* b = driver().input().navigator().Focused();
        return b && b->IsFocused() && driver().input().navigator().Shown();
    }

    TestDriver& driver() { return *owned; }
    std::unique_ptr<TestDriver> owned;
    std::vector<std::string> clicks;
};
}  // namespace

TEST_F(FocusNavigatorTest, TheFirstKeyShowsTheFocusOnTheScreensFirstFocusWithoutMovingIt) {
    EXPECT_FALSE(RingShows()) << "no ring before a navigation key";
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Middle");
    EXPECT_TRUE(RingShows());
    EXPECT_TRUE(clicks.empty());

    // A screen without a first focus starts at its top-left button.
    std::string plain = kScene;
    plain.erase(plain.find(R"(, "firstFocus": true)"), 20);
    Load(plain);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Back");
}

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestButtonThatWayPassingOverWhatCannotBePressed) {
    struct Step {
        Key key;
        const char* focused;
    };
    // From Middle (shown by the first key); each row one press.
    const Step steps[] = {
        {Key::Down, "Middle"},
        {Key::Right, "Right"},  // straight on beats Near, nearer but off to
                                // the side
        {Key::Right, "Right"},  // nothing further: the focus stays
        {Key::Left, "Middle"},
        {Key::Left, "Left"},  // over Covered
        {Key::Right, "Middle"},
        {Key::Up, "Up"},  // over Hidden
        {Key::Right, "Near"},
        {Key::Down, "Middle"},
        {Key::Down, "Down"},  // over Disabled
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        Press(steps[i].key);
        ASSERT_EQ(Focused(), steps[i].focused)
            << "after press " << i << ", " << KeyName(steps[i].key);
    }
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(FocusNavigatorTest, TheDPadMovesItAsTheArrowsDo) {
    using B = InputSystem::GamepadButton;
    Pad(B::Down);
    EXPECT_EQ(Focused(), "Middle");
    const std::pair<B, const char*> steps[] = {
        {B::Left, "Left"}, {B::Right, "Middle"}, {B::Up, "Up"}, {B::Down, "Middle"}};
    for (const auto& [button, focused] : steps) {
        Pad(button);
        EXPECT_EQ(Focused(), focused);
    }
}

// The stick pushed well over moves the focus once per push, the way it leans most; held, it
// moves it no further, and a small push does nothing.
TEST_F(FocusNavigatorTest, TheGamepadsStickMovesTheFocusOncePerPush) {
    auto stick = [&](float x, float y, int frames = 1) {
        driver().input().SetGamepadStick({x, y});
        driver().Step(1.0f / 60, frames);
    };
    stick(1, 0);
    EXPECT_EQ(Focused(), "Middle") << "the first push shows the focus";
    stick(0, 0);
    stick(1, 0, 10);
    EXPECT_EQ(Focused(), "Right") << "held, it moves once";
    stick(0.45f, 0);  // back a little, not near the centre: no new push
    stick(1, 0);
    EXPECT_EQ(Focused(), "Right");
    stick(-1, 0.2f);
    EXPECT_EQ(Focused(), "Middle") << "another way is a new push";
    stick(0, 0);
    stick(0.5f, 0.5f);
    EXPECT_EQ(Focused(), "Middle") << "a small push";
    stick(0.65f, 0.75f);
    EXPECT_EQ(Focused(), "Up") << "the way it leans most";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigatorTest, EnterSpaceAndTheGamepadsAPressTheFocusedButton) {
    struct Submit {
        const char* what;
        void (*press)(FocusNavigatorTest&);
    };
    const Submit submits[] = {
        {"Enter", [](FocusNavigatorTest& t) { t.Press(Key::Return); }},
        {"keypad Enter", [](FocusNavigatorTest& t) { t.Press(Key::KeypadEnter); }},
        {"Space", [](FocusNavigatorTest& t) { t.Press(Key::Space); }},
        {"gamepad A", [](FocusNavigatorTest& t) { t.Pad(InputSystem::GamepadButton::A); }},
    };
    for (const Submit& s : submits) {
        SCOPED_TRACE(s.what);
        Load(kScene);
        // Before any arrow it presses the first focus (Play in the menu, Restart at game over).
        s.press(*this);
        EXPECT_EQ(clicks, std::vector<std::string>{"Middle"});
        Press(Key::Left);
        Press(Key::Left);
        s.press(*this);
        EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "Left"}));
    }
}

TEST_F(FocusNavigatorTest, BackAndPausePressTheButtonOnScreenCarryingThatShortcut) {
    Press(Key::Escape);
    Pad(InputSystem::GamepadButton::B);
    Press(Key::AcBack);
    Press(Key::P);
    Pad(InputSystem::GamepadButton::Start);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back", "Back", "Pause", "Pause"}));

    // A dialog over the screen: Back closes it, and the buttons it covers take nothing.
    clicks.clear();
    driver().Find("Dialog")->SetActive(true);
    driver().Step();
    Press(Key::Escape);
    Press(Key::P);
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});

    // A shortcut whose button is hidden does nothing.
    driver().Find("Dialog")->SetActive(false);
    driver().Find("Canvas/Back")->SetActive(false);
    driver().Step();
    clicks.clear();
    Press(Key::Escape);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigatorTest, AScreenShownOverTheFocusTakesItAndGivesItBackWhenItGoes) {
    Press(Key::Down);
    Press(Key::Right);
    ASSERT_EQ(Focused(), "Right");
    driver().Find("Dialog")->SetActive(true);
    driver().Step();
    EXPECT_EQ(Focused(), "Close") << "the only button on screen now";
    for (Key k : {Key::Left, Key::Down, Key::Up, Key::Right}) {
        Press(k);
        EXPECT_EQ(Focused(), "Close") << "the covered buttons cannot be reached";
    }
    Press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
    driver().Find("Dialog")->SetActive(false);
    driver().Step();
    EXPECT_EQ(Focused(), "Middle") << "back on the first focus of the screen below";
}

TEST_F(FocusNavigatorTest, APointerPressHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    Press(Key::Down);
    Press(Key::Right);
    ASSERT_TRUE(RingShows());
    // A press and release on empty space.
    driver().input().PointerDown(0, {100, 100});
    driver().input().PointerUp(0, {100, 100});
    driver().Step();
    EXPECT_FALSE(RingShows());
    EXPECT_FALSE(driver().Get<Button>("Canvas/Right")->IsFocused());
    Press(Key::Up);
    EXPECT_EQ(Focused(), "Right") << "the first key after the pointer only shows the focus";
    EXPECT_TRUE(RingShows());
}

TEST_F(FocusNavigatorTest, WhileAJoystickSteersTheArrowsAndEnterLeaveTheButtonsAlone) {
    std::string withStick = kScene;
    withStick.insert(withStick.find(R"({"name": "Back")"),
                     R"({"name": "Stick", "position": [0, -800, 0], "components": [
                          {"type": "RectTransform", "size": [300, 300]}, {"type": "Joystick"}]},)");
    Load(withStick);
    Press(Key::Down);
    Press(Key::Right);
    Press(Key::Return);
    Press(Key::Space);
    EXPECT_FALSE(RingShows());
    EXPECT_TRUE(clicks.empty()) << "in a run the arrows steer and Enter and Space do nothing";
    Press(Key::P);
    EXPECT_EQ(clicks, std::vector<std::string>{"Pause"}) << "the shortcuts still work";

    // Paused, the menus work again.
    driver().engine().SetPaused(true);
    driver().Step();
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Middle");
    EXPECT_TRUE(RingShows());
    Press(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Middle"}));
}

TEST_F(FocusNavigatorTest, LeftAndRightStepACarouselOnScreenWhileUpAndDownStillMoveTheFocus) {
    std::string withCarousel = kScene;
    withCarousel.insert(withCarousel.find(R"({"name": "Back")"),
                        R"({"name": "Carousel", "position": [0, -750, 0], "components": [
          {"type": "RectTransform", "size": [400, 200]},
          {"type": "ScrollView", "content": "Canvas/Carousel/Content", "step": 400,
           "inertia": false}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform",
           "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [1200, 120]}]}]},)");
    Load(withCarousel);
    auto* content = driver().Get<RectTransform>("Canvas/Carousel/Content");
    Press(Key::Down);
    Press(Key::Right);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -400);
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -800) << "no step past the last item";
    Press(Key::Left);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -400);
    EXPECT_EQ(Focused(), "Middle") << "the focus did not move sideways";
    Press(Key::Up);
    EXPECT_EQ(Focused(), "Up");
}

// A way held down moves the focus at once, again after the repeat delay, then once every
// repeat interval until it is let go: alike for an arrow, the D-pad and the stick, and on the
// pause screen, where the game's time stands still.
TEST_F(FocusNavigatorTest, AHeldWayMovesAgainAfterADelayThenSteadilyUntilLetGo) {
    using B = InputSystem::GamepadButton;
    struct Hand {
        const char* what;
        void (*hold)(InputSystem&);
        void (*letGo)(InputSystem&);
        bool paused;
    };
    const Hand hands[] = {
        {"arrow", [](InputSystem& in) { in.KeyChanged(Key::Down, true); },
         [](InputSystem& in) { in.KeyChanged(Key::Down, false); }, false},
        {"D-pad", [](InputSystem& in) { in.GamepadButtonDown(B::Down); },
         [](InputSystem& in) { in.GamepadButtonUp(B::Down); }, false},
        {"stick",
         [](InputSystem& in) {
             in.SetGamepadStick({0, -1});
         },
         // Eased off, but not back near the centre.
         [](InputSystem& in) {
             in.SetGamepadStick({0, -0.45f});
         },
         false},
        {"arrow while paused", [](InputSystem& in) { in.KeyChanged(Key::Down, true); },
         [](InputSystem& in) { in.KeyChanged(Key::Down, false); }, true},
    };
    // Frames of 1/60 s held so far (counting the one that took the press), and the row the
    // focus stands on then: 0.4 s to the first repeat, then one every 0.1 s.
    const struct {
        int frames;
        const char* focused;
    } marks[] = {{1, "Row1"},  {24, "Row1"}, {25, "Row2"}, {30, "Row2"},
                 {31, "Row3"}, {37, "Row4"}, {43, "Row5"}};
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.what);
        Load(Column());
        if (h.paused) driver().engine().SetPaused(true);
        Press(Key::Down);
        ASSERT_EQ(Focused(), "Row0") << "the first key shows the ring";
        h.hold(driver().input());
        int held = 0;
        for (const auto& m : marks) {
            driver().Step(1.0f / 60, m.frames - held);
            held = m.frames;
            EXPECT_EQ(Focused(), m.focused) << "after " << held << " frames held";
        }
        h.letGo(driver().input());
        driver().Step(1.0f / 60, 60);
        EXPECT_EQ(Focused(), "Row5") << "let go, it moves no further";
    }
}

// A way pressed while the arrows steer repeats nothing when the run ends under it, and a
// run that begins under a held way ends its repeats for good.
TEST_F(FocusNavigatorTest, AWayHeldIntoOrOutOfARunRepeatsNothing) {
    Load(Column(true));
    driver().input().KeyChanged(Key::Down, true);
    driver().Step(1.0f / 60, 30);
    driver().Find("Canvas/Stick")->SetActive(false);  // game over
    driver().Step(1.0f / 60, 60);
    EXPECT_FALSE(RingShows()) << "a key held from the run moved the focus";
    driver().input().KeyChanged(Key::Down, false);

    Press(Key::Down);
    driver().input().KeyChanged(Key::Down, true);
    driver().Step(1.0f / 60, 10);
    ASSERT_EQ(Focused(), "Row1");
    driver().Find("Canvas/Stick")->SetActive(true);  // a run
    driver().Step(1.0f / 60, 30);
    driver().Find("Canvas/Stick")->SetActive(false);
    driver().Step(1.0f / 60, 60);
    EXPECT_EQ(Focused(), "Row1");
}
