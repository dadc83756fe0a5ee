/*
 * Checks the rule that stands an indicator near the edge of the view for an object outside it,
 * first by direct calls and then through game components. The table cases set camera, plane and
 * object by hand and call the rule once; a second group compares the sprite each controller takes
 * with its object's name. The fixture cases place pooled stars, pick-ups and missiles, step frames
 * and read the indicator each controller holds. Order matters there: indicators are pooled and can
 * be shared, so what shows depends on which objects were placed and on how many frames have run.
 */
#include "indicators/SignControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "config/ManageVariables.h"
#include "indicators/P_PickUpController.h"
#include "indicators/P_PointController.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestDriver.h"
#include "support/ThreatsScene.h"

namespace {

// One call of the rule: where the three objects stand, whether the indicator is shown beforehand,
// and what must hold afterwards. Positions are x and y only, as the test supplies the depths
// itself.
struct RuleCase {
    const char* what;
    Vec2 camera, plane, object;
    bool shownBefore;
    bool shownAfter;
    Vec3 signAfter;  // where the indicator stands afterwards
};

// No case can place the indicator here, so finding it at this spot afterwards proves that the rule
// did not move it.
constexpr Vec3 kAway{99, 99, 10};  // where the indicator stands before the rule runs

class SignControlRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The rule is called directly, with no frame stepped, so the outcome is that of this single call.
// Position and shown state are both set beforehand, which lets a case tell "left alone" from "set
// to the same value".
TEST_P(SignControlRuleTest, PlacesShowsOrHidesTheIndicator) {
    const RuleCase& c = GetParam();
    TestDriver d;
    d.LoadSceneText(R"({"objects": [
        {"name": "Object"}, {"name": "Camera"}, {"name": "Plane"},
        {"name": "Sign", "components": [{"type": "P_SignController"}, {"type": "SpriteRenderer"}]}]})");
    d.Find("Camera")->transform().SetPosition({c.camera.x, c.camera.y, -10});
    d.Find("Plane")->transform().SetPosition({c.plane.x, c.plane.y, 0});
    d.Find("Object")->transform().SetPosition({c.object.x, c.object.y, 0});
    GameObject* sign = d.Find("Sign");
    sign->transform().SetPosition(kAway);
    sign->SetActive(c.shownBefore);

    SignControl(*d.Find("Object"), *sign, d.Find("Camera"), d.Find("Plane"));

    EXPECT_EQ(sign->ActiveSelf(), c.shownAfter);
    Vec3 at = sign->transform().Position();
    EXPECT_NEAR(at.x, c.signAfter.x, 1e-5);
    EXPECT_NEAR(at.y, c.signAfter.y, 1e-5);
    // Depth is compared exactly: the indicator starts at 10 and must still be there, whatever the
    // depths of camera, plane and object.
    EXPECT_EQ(at.z, 10);
}

// An object is out of view when it is more than 3 sideways or 5 up or down from the camera, and in
// view when it is less than both. An indicator stands 2.7 or 4.7 from the plane on the axis that
// is out, and takes the object's own coordinate on the other. So with the plane at (10, -3) and
// the object at (-4, 2), x is 10 - 2.7 = 7.3 and y stays 2.
INSTANTIATE_TEST_SUITE_P(
    Positions, SignControlRuleTest,
    ::testing::Values(
        // Camera and plane at the origin.
        RuleCase{"Right", {0, 0}, {0, 0}, {4, 1}, false, true, {2.7f, 1, 10}},
        RuleCase{"Left", {0, 0}, {0, 0}, {-4, -1}, false, true, {-2.7f, -1, 10}},
        RuleCase{"Above", {0, 0}, {0, 0}, {1, 6}, false, true, {1, 4.7f, 10}},
        RuleCase{"Below", {0, 0}, {0, 0}, {-2, -6}, false, true, {-2, -4.7f, 10}},
        RuleCase{"BelowLeft", {0, 0}, {0, 0}, {-4, -7}, false, true, {-2.7f, -4.7f, 10}},
        RuleCase{"BelowRight", {0, 0}, {0, 0}, {4, -9}, false, true, {2.7f, -4.7f, 10}},
        RuleCase{"AboveLeft", {0, 0}, {0, 0}, {-4, 7}, false, true, {-2.7f, 4.7f, 10}},
        RuleCase{"AboveRight", {0, 0}, {0, 0}, {4, 7}, false, true, {2.7f, 4.7f, 10}},
        RuleCase{"InViewHides", {0, 0}, {0, 0}, {2, 1}, true, false, kAway},
        // Exact boundaries: no rule holds, nothing changes.
        RuleCase{"ThreeRightKeepsShown", {0, 0}, {0, 0}, {3, 0}, true, true, kAway},
        RuleCase{"ThreeRightKeepsHidden", {0, 0}, {0, 0}, {3, 0}, false, false, kAway},
        RuleCase{"FiveUpKeeps", {0, 0}, {0, 0}, {0, -5}, true, true, kAway},
        RuleCase{"OutSidewaysAtFiveUpKeeps", {0, 0}, {0, 0}, {4, 5}, false, false, kAway},
        // View judged against the camera, side against the plane.
        RuleCase{"CameraRightPlaneLeft", {4, 0}, {0, 0}, {0.5f, 0}, false, true, {2.7f, 0, 10}},
        RuleCase{
            "FollowsThePlaneNotTheCamera", {0, 0}, {10, -3}, {-4, 2}, false, true, {7.3f, 2, 10}},
        RuleCase{"OutOfViewInLineWithThePlaneKeeps", {4, 0}, {0, 0}, {0, 0}, true, true, kAway},
        RuleCase{"CornerLevelWithThePlaneKeeps", {0, 6}, {0, 0}, {4, 0}, false, false, kAway}),
    [](const auto& info) { return std::string(info.param.what); });

// The object at (9, 9) is well out of view of a camera at the origin, so a call with both a camera
// and a plane off its axes would show the indicator. Staying hidden shows that each null argument
// ends the rule early; the second call passes the camera as the plane just to have one that is not
// null.
TEST(SignControlRule, DoesNothingWithoutAPlaneOrACamera) {
    TestDriver d;
    d.LoadSceneText(R"({"objects": [{"name": "Object", "position": [9, 9, 0]}, {"name": "Camera"},
        {"name": "Sign", "active": false, "components": [{"type": "P_SignController"}]}]})");
    SignControl(*d.Find("Object"), *d.Find("Sign"), d.Find("Camera"), nullptr);
    SignControl(*d.Find("Object"), *d.Find("Sign"), nullptr, d.Find("Camera"));
    EXPECT_FALSE(d.Find("Sign")->ActiveSelf());
}

// Names without the "(Clone)" ending must get no sprite, so the match is on the whole name. The
// scene is built from the same table that the checks read, and the names must differ, since each
// object is looked up by its name.
TEST(SignSprites, ChosenByTheExactCloneName) {
    TestDriver d;
    ManageVariables* vars = LoadManageVariables();
    const struct {
        const char* name;
        const char* component;
        Sprite* sprite;
    } cases[] = {{"carSign(Clone)", "P_SignController", vars->missileSign},
                 {"pointSign(Clone)", "P_SignController", vars->starSign},
                 {"pickUpSign(Clone)", "P_SignController", vars->pickUpsSign},
                 {"carSign", "P_SignController", nullptr},
                 {"speedPickUp(Clone)", "P_PickUpController", vars->speedPowerUp},
                 {"shieldPickUp(Clone)", "P_PickUpController", vars->shieldPowerUp},
                 {"pickUp", "P_PickUpController", nullptr}};
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    for (auto& c : cases)
        scene["objects"].push_back(
            {{"name", c.name},
             {"components", {{{"type", c.component}}, {{"type", "SpriteRenderer"}}}}});
    d.LoadSceneText(scene.dump());
    // The sprite is checked only after a frame has run, which gives the controllers their chance
    // to choose it.
    d.Step();
    for (auto& c : cases) EXPECT_EQ(d.Get<SpriteRenderer>(c.name)->sprite, c.sprite) << c.name;
    // A null sprite on both sides would pass the comparison above, so this makes sure that the
    // missile's sign was really loaded.
    EXPECT_NE(vars->missileSign, nullptr);
}

// The rule through the star, pick-up and missile components of a small game scene.
class IndicatorTest : public ThreatsScene {
protected:
    GameObject* PlaceStar(Vec3 at) { return Place<P_PointController>(pools().GetPoints(), at); }
    GameObject* PlaceSpeedPickUp(Vec3 at) {
        return Place<P_PickUpController>(pools().GetSpeedPickUps(), at);
    }

private:
    // Takes a pooled object out as the spawner does: placed, activated, then set up.
    template <class Controller>
    static GameObject* Place(GameObject* object, Vec3 at) {
        object->transform().SetPosition(at);
        object->SetActive(true);
        object->GetComponent<Controller>()->BasicSettings();
        return object;
    }
};

// The star is in view at (1, 1), then moves to (-6, 2), which is out on the left only. The
// indicator therefore takes x = 0 - 2.7 from the plane at the origin and y = 2 from the star,
// while the star keeps its own depth of 0.
TEST_F(IndicatorTest, AStarPlacedInViewKeepsItsIndicatorHiddenUntilItLeavesTheView) {
    Start();
    QuietSky();
    EndRun();  // stars follow the rule whatever the run state
    GameObject* star = PlaceStar({1, 1, 0});
    GameObject* sign = star->GetComponent<P_PointController>()->pointSign.get();
    ASSERT_NE(sign, nullptr);
    d.Step(kDt, 3);
    EXPECT_FALSE(sign->ActiveSelf());

    star->transform().SetPosition({-6, 2, 0});
    d.Step(kDt);
    EXPECT_TRUE(sign->ActiveSelf());
    EXPECT_EQ(sign->transform().Position(), (Vec3{-2.7f, 2, 10}));
    EXPECT_EQ(star->transform().Position().z, 0);
    EXPECT_EQ(star->GetComponent<SpriteRenderer>()->sprite, LoadManageVariables()->starSprite);
}

// No frame runs between the two placements, so the first star's indicator is still hidden, and
// therefore still free, when the second asks for one. Stepping in between would show it and break
// the sharing this case depends on.
TEST_F(IndicatorTest, TwoStarsSharingAHiddenIndicatorLeaveWhatTheLastFrameHookSet) {
    Start();
    QuietSky();
    // Both are handed the same free indicator; the second runs its frame hook last.
    GameObject* first = PlaceStar({8, 0, 0});
    GameObject* second = PlaceStar({1, 1, 0});
    GameObject* sign = first->GetComponent<P_PointController>()->pointSign.get();
    ASSERT_EQ(second->GetComponent<P_PointController>()->pointSign.get(), sign);
    d.Step(kDt);
    EXPECT_FALSE(sign->ActiveSelf()) << "the star in view hid it after the other showed it";

    // Now both stars are out of view and want different spots: the first (2.7, 0), the second (0,
    // -4.7). The second's spot must win, as its hook runs last.
    second->transform().SetPosition({0, -7, 0});
    d.Step(kDt);
    EXPECT_TRUE(sign->ActiveSelf());
    EXPECT_EQ(sign->transform().Position(), (Vec3{0, -4.7f, 10}));
}

// The pick-up at (7, 0) is out of view from the start, so only the inactive plane keeps its
// indicator hidden and its target empty. Once the plane is active again, a single frame must be
// enough to find it and place the indicator.
TEST_F(IndicatorTest, PickUpsTakeTheirLookAndAPickUpPlacedAfterGameOverWaitsForAPlane) {
    Start();
    EndRun();
    plane()->SetActive(false);  // shot down
    GameObject* pickUp = pools().GetShieldPickUps();
    pickUp->transform().SetPosition({7, 0, 0});
    pickUp->SetActive(true);
    auto* controller = pickUp->GetComponent<P_PickUpController>();
    controller->BasicSettings();
    d.Step(kDt, 3);
    EXPECT_EQ(controller->signImg->sprite, LoadManageVariables()->shieldPowerUp);
    EXPECT_FALSE(controller->target);
    EXPECT_FALSE(controller->pickUpSign->ActiveSelf());

    plane()->SetActive(true);
    d.Step(kDt);
    EXPECT_TRUE(controller->pickUpSign->ActiveSelf());
    EXPECT_EQ(controller->pickUpSign->transform().Position(), (Vec3{2.7f, 0, 10}));
}

// Both indicators are shown before the run ends, then both objects move into view at (1, 1). The
// rule would hide either one, so the missile's staying shown means that it is no longer applied to
// missiles.
TEST_F(IndicatorTest, AMissilesIndicatorStaysPutAfterGameOverWhileAStarsFollowsTheRule) {
    Start();
    QuietSky();
    EnemyController* missile = Launch({-20, 0, 0}, 180, 5, 0);
    GameObject* star = PlaceStar({0, 9, 0});
    d.Step(kDt);
    GameObject* missileSign = missile->carSign.get();
    GameObject* starSign = star->GetComponent<P_PointController>()->pointSign.get();
    ASSERT_TRUE(missileSign->ActiveSelf());
    ASSERT_TRUE(starSign->ActiveSelf());

    EndRun();
    missile->transform().SetPosition({1, 1, 0});
    star->transform().SetPosition({1, 1, 0});
    d.Step(kDt);
    EXPECT_TRUE(missileSign->ActiveSelf());
    EXPECT_FALSE(starSign->ActiveSelf());
}

// Off a corner a missile's, a pick-up's and a star's indicators share one spot: the more
// urgent one is drawn on top, whichever was placed first.
TEST_F(IndicatorTest, AtASharedCornerTheMoreUrgentIndicatorShowsOnTop) {
    // These values index kColour and kName, so the three must keep the same order.
    enum Kind { Missile, PickUp, Star };
    struct Rgb {
        int r, g, b;
    };
    const Rgb kColour[] = {{0xE5, 0x39, 0x35}, {0x2E, 0xB8, 0x5C}, {0xFF, 0xC9, 0x28}};
    const char* kName[] = {"missile", "pick-up", "star"};
    // Each pair of different kinds appears in both orders with the same winner, so a result that
    // merely followed the placing order would fail half of the cases.
    const struct {
        Kind first, second, onTop;
    } cases[] = {{Missile, PickUp, Missile}, {PickUp, Missile, Missile}, {Star, PickUp, PickUp},
                 {PickUp, Star, PickUp},     {Missile, Star, Missile},   {Star, Missile, Missile}};
    // Up and left of the view: every indicator stands at (-2.7, 4.7), a 90 px square about
    // (54, 114) of the 1080 x 1920 frame. This pixel, right of and below its middle, lies in
    // each sign's coloured field, clear of its white mark.
    constexpr Vec3 kOffTheCorner{-5, 7, 0};
    // The frame has 180 px to a unit with the origin at its middle: x = 540 - 2.7 * 180 = 54 and y
    // = 960 - 4.7 * 180 = 114. Moving the indicators or changing the frame size means working this
    // pixel out again.
    constexpr int kX = 68, kY = 122;
    Start();
    QuietSky();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kName[c.first]) + " placed before the " + kName[c.second]);
        // An empty sky again: every object and indicator back in its pool.
        for (const char* pool :
             {"missiles", "speedPickUps", "points", "missileSigns", "pickUpSigns", "pointSigns"})
            for (GameObject* o : ActiveObjectsIn(pool)) o->SetActive(false);
        for (Kind k : {c.first, c.second}) {
            if (k == Missile) Launch(kOffTheCorner, 0, 0, 0);
            if (k == PickUp) PlaceSpeedPickUp(kOffTheCorner);
            if (k == Star) PlaceStar(kOffTheCorner);
        }
        d.Step(kDt, 2);
        RgbImage frame;
        std::string error;
        ASSERT_TRUE(d.renderer().Capture(frame, error)) << error;
        const uint8_t* p = frame.At(kX, kY);
        const Rgb want = kColour[c.onTop];
        // The differences of the three channels are summed. The two closest sign colours, the
        // missile's and the star's, are 26 + 144 + 13 = 183 apart, so a tolerance of 24 cannot
        // take one sign for another.
        EXPECT_LE(std::abs(p[0] - want.r) + std::abs(p[1] - want.g) + std::abs(p[2] - want.b), 24)
            << "the " << kName[c.onTop] << "'s sign should be on top; the pixel is " << int(p[0])
            << ", " << int(p[1]) << ", " << int(p[2]);
    }
}

}  // namespace
