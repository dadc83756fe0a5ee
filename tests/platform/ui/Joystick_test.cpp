/*
 * Drives an on-screen joystick with simulated fingers and reads the result back through the global
 * Input axes, as game code would. Each test loads the same small scene into its own TestDriver,
 * queues pointer events, and calls Step before checking what those events did. The tests cover the
 * clamping of the deflection and the knob's place, the return to zero on release or hiding, and
 * which finger owns the stick when two are down.
 */
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/TestDriver.h"

namespace {
// The range of 150 is half the 300-unit ring, so a deflection of length 1 puts the knob's centre
// on the ring's edge.
const char* kStickScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Joystick", "position": [0, -600, 0],
    "components": [{"type": "RectTransform", "size": [300, 300]},
                   {"type": "Joystick", "range": 150, "knob": "Canvas/Joystick/Knob"}],
    "children": [{"name": "Knob", "components": [{"type": "RectTransform", "size": [120, 120]}]}]}]}]})";

// Deflection is the drag in units of the range and may be longer than 1; axes is what Input must
// then report.
struct StickCase {
    Vec2 deflection;
    Vec2 axes;
};
}  // namespace

// A drag past the ring reads as on the ring in the same direction: no deflection is longer
// than 1, so no direction flies faster than another.
TEST(JoystickTest, AxesFollowTheDeflectionInsideTheUnitCircle) {
    // Past length 1 the expected axes are the deflection divided by its length: {3, 0.5} has
    // length 3.0414, giving 0.98639 and 0.16440.
    const StickCase cases[] = {
        {{0.5f, -0.25f}, {0.5f, -0.25f}},
        {{1, 1}, {0.70711f, 0.70711f}},
        {{2, 1.1547f}, {0.86603f, 0.5f}},  // 30 degrees at twice the radius stays at 30
        {{3, 0.5f}, {0.98639f, 0.16440f}},
        {{-2, -2}, {-0.70711f, -0.70711f}},
        {{0, 0}, {0, 0}},
    };
    for (const StickCase& c : cases) {
        // A fresh driver for each case, so no finger is still down from the one before.
        TestDriver driver;
        driver.LoadSceneText(kStickScene);
        driver.Stick(c.deflection.x, c.deflection.y);
        driver.Step();
        SCOPED_TRACE(testing::Message() << "stick " << c.deflection.x << ", " << c.deflection.y);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axes.x, 1e-4f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.axes.y, 1e-4f);
        EXPECT_TRUE(Input::PointerHeld());
        // The knob is drawn where the deflection reads: on or inside the ring.
        Vec2 knob = driver.Get<RectTransform>("Canvas/Joystick/Knob")->AnchoredPosition();
        EXPECT_NEAR(knob.x, c.axes.x * 150, 1e-2f);
        EXPECT_NEAR(knob.y, c.axes.y * 150, 1e-2f);
    }
}

TEST(JoystickTest, LettingGoOrHidingTheJoystickGivesZero) {
    TestDriver driver;
    driver.LoadSceneText(kStickScene);
    driver.Stick(1, -1);
    driver.Step();
    driver.Release();
    driver.Step();
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    driver.Step();
    EXPECT_FALSE(Input::PointerReleasedThisFrame()) << "a release counts for one frame only";

    driver.Stick(1, 1);
    driver.Step();
    // No Step follows before the axes are read: hiding must zero them at once, not on the next
    // frame.
    driver.Find("Canvas/Joystick")->SetActive(false);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_TRUE(Input::PointerHeld()) << "the finger is still down, the joystick only hidden";
}

// Two thumbs on a phone: the stick stays with the first finger on it.
TEST(JoystickTest, ASecondFingerOnTheStickNeitherMovesNorReleasesIt) {
    TestDriver driver;
    driver.LoadSceneText(kStickScene);
    InputSystem& in = driver.input();
    // The joystick's centre in pointer coordinates: 600 below the middle of a 1080 by 1920 canvas,
    // so 960 - 600 = 360.
    const Vec2 centre{540, 360};
    in.PointerDown(1, centre);
    in.PointerMove(1, centre + Vec2{150, 0});
    driver.Step();
    ASSERT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-4f);

    // The second finger lands inside the ring, about 108 from its centre, then goes to the far
    // left, where it would read -1 if it had taken over.
    in.PointerDown(2, centre + Vec2{-100, 40});
    in.PointerMove(2, centre + Vec2{-150, 0});
    driver.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-4f) << "the second finger took the stick";
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0, 1e-4f);

    in.PointerUp(2, centre + Vec2{-150, 0});
    driver.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-4f) << "lifting the second finger let go";
    EXPECT_TRUE(Input::PointerHeld());

    in.PointerUp(1, centre + Vec2{150, 0});
    driver.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(Input::PointerHeld());
}
