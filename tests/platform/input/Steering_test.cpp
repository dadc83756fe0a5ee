/*
 * Runs one table of steering inputs, from mouse and touch to keys and gamepad, through the same
 * check. Each case loads a scene with a joystick, applies its input, steps one frame and compares
 * the two axes with the expected vector. Vectors longer than 1 are cut to length 1, and shorter
 * ones keep their length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"
#include "support/TestDriver.h"

namespace {
// The range of 150 is the drag distance that gives full deflection.
const char* kStickScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Joystick", "position": [0, -600, 0],
    "components": [{"type": "RectTransform", "size": [300, 300]},
                   {"type": "Joystick", "range": 150}]}]}]})";

// A hand on the joystick dragged to `offset` canvas units from its centre.
void Drag(TestDriver& driver, int64_t id, Vec2 offset) {
    // The active joystick is dereferenced at once, so the scene must be loaded before a case calls
    // this. Pressing at the exact centre makes the later move equal to the offset.
    Vec2 centre = Joystick::Active()->CanvasCentre();
    driver.input().PointerDown(id, centre);
    driver.input().PointerMove(id, centre + offset);
}

// One row of the table: `path` labels a failure, `act` only hands input to the driver without
// stepping it, and `axes` is the expected horizontal and vertical value.
struct SteeringCase {
    std::string path;
    std::function<void(TestDriver&)> act;
    Vec2 axes;
};
}  // namespace

// Every way of steering gives a vector no longer than 1 in the direction the hand points, so
// no input flies faster than a full deflection straight ahead.
TEST(SteeringTest, EveryInputPathGivesAVectorInsideTheUnitCircleWithItsDirection) {
    const float d = 0.70711f;
    const SteeringCase cases[] = {
        {"mouse past the ring at 30 degrees",
         [](TestDriver& t) {
             // The offset is 600 long, four times the range, so only its direction is left: 519.6
             // / 600 = 0.866 and 300 / 600 = 0.5.
             Drag(t, 0, {519.6f, 300});
         },
         {0.86603f, 0.5f}},
        {"touch inside the ring",
         [](TestDriver& t) {
             // About 81 units is inside the range, so the offset is just divided by it: -75 / 150
             // = -0.5 and 30 / 150 = 0.2.
             Drag(t, 7, {-75, 30});
         },
         {-0.5f, 0.2f}},
        {"touch on the diagonal past the ring",
         [](TestDriver& t) {
             Drag(t, 7, {300, -300});
         },
         {d, -d}},
        {"stick verb at twice the radius",
         [](TestDriver& t) { t.Stick(2, 1.1547f); },
         {0.86603f, 0.5f}},
        {"two arrow keys",
         [](TestDriver& t) {
             t.Key("Right", true);
             t.Key("Up", true);
         },
         {d, d}},
        {"WASD diagonal",
         [](TestDriver& t) {
             t.Key("A", true);
             t.Key("S", true);
         },
         {-d, -d}},
        {"one key", [](TestDriver& t) { t.Key("Left", true); }, {-1, 0}},
        {"gamepad in a square gate's corner",
         [](TestDriver& t) {
             t.input().SetGamepadStick({1, -1});
         },
         {d, -d}},
        {"gamepad half way",
         [](TestDriver& t) {
             // A half push must stay 0.5, which would fail if every vector were stretched to
             // length 1.
             t.input().SetGamepadStick({0, 0.5f});
         },
         {0, 0.5f}},
        {"joystick and a key together",
         [](TestDriver& t) {
             // Each input alone is within the limit, but together they make (1, 1), so the limit
             // has to hold for the sum.
             t.Stick(1, 0);
             t.Key("Up", true);
         },
         {d, d}},
    };
    for (const SteeringCase& c : cases) {
        SCOPED_TRACE(c.path);
        // A new driver for each case keeps keys and sticks held in one from adding to the next.
        TestDriver driver;
        driver.LoadSceneText(kStickScene);
        c.act(driver);
        driver.Step();
        // Keys and the gamepad must count as holding the pointer too, with no press anywhere.
        EXPECT_TRUE(Input::PointerHeld());
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axes.x, 1e-3f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.axes.y, 1e-3f);
    }
}
