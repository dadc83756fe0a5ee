/*
 * Checks when a trail cloud switches itself off and how it gets its picture. The first part places
 * one cloud at a given offset from an object tagged Player, steps a single frame and looks at the
 * active flag. The second part fills a scene with clouds and compares their sprites with those of
 * the configuration record.
 */
#include "flight/P_CloudController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/ManageVariables.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestDriver.h"

namespace {

// The plane stands away from the origin, so an offset of (9, 0) puts the cloud at (19, -20). A
// distance taken from the origin instead of the plane would give other results.
std::string CloudScene(Vec2 cloudAt) {
    return R"({"objects": [
        {"name": "Plane", "tag": "Player", "position": [10, -20, 0]},
        {"name": "Cloud", "position": [)" +
           std::to_string(10 + cloudAt.x) + ", " + std::to_string(-20 + cloudAt.y) +
           R"(, 0], "components": [{"type": "P_CloudController"}, {"type": "SpriteRenderer"}]}]})";
}

struct RetireCase {
    Vec2 offset;  // cloud position relative to the plane
    bool retired;
};
class CloudRetirementTest : public testing::TestWithParam<RetireCase> {};

TEST_P(CloudRetirementTest, RetiresAtNineUnitsInXOrTwelveInY) {
    TestDriver driver;
    driver.LoadSceneText(CloudScene(GetParam().offset));
    driver.Step(0.02f);
    EXPECT_EQ(driver.Find("Cloud")->ActiveSelf(), !GetParam().retired);
}

// The limits are inclusive and tested per axis: 9 retires and 8.99 does not. The offset (8.5,
// 11.9) stays although it is about 14.6 away in a straight line.
INSTANTIATE_TEST_SUITE_P(Offsets, CloudRetirementTest,
                         testing::Values(RetireCase{{9, 0}, true}, RetireCase{{-9, 0}, true},
                                         RetireCase{{8.99f, 0}, false}, RetireCase{{0, 12}, true},
                                         RetireCase{{0, -12}, true},
                                         RetireCase{{8.5f, 11.9f}, false},
                                         RetireCase{{3, 5}, false}));

// The picture comes from the four cloud sprites of the configuration, once per cloud.
TEST(CloudPicture, ChosenFromTheFourCloudSpritesAtFirstActivationOnly) {
    TestDriver driver;
    std::string objects = R"({"name": "Plane", "tag": "Player"})";
    // Forty clouds make it very unlikely that one of the four pictures is never drawn: with an
    // even choice the chance is about 4 in 100,000.
    for (int i = 0; i < 40; ++i)
        objects += R"(, {"name": "Cloud)" + std::to_string(i) +
                   R"(", "position": [4, 6, 0], "components": [{"type": "P_CloudController"},
                   {"type": "SpriteRenderer"}]})";
    driver.LoadSceneText(R"({"objects": [)" + objects + "]}");
    driver.Step(0.02f);
    auto* vars = LoadManageVariables();
    ASSERT_NE(vars, nullptr);
    const std::set<Sprite*> pictures{vars->cloud1, vars->cloud2, vars->cloud3, vars->cloud4};
    // Sprites are compared by pointer, so the four entries must be different objects for the
    // comparison below to mean anything.
    ASSERT_EQ(pictures.size(), 4u);
    std::set<Sprite*> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(driver.Get<SpriteRenderer>("Cloud" + std::to_string(i))->sprite);
    EXPECT_EQ(seen, pictures);

    // Reused from the pool, a cloud keeps what it shows.
    GameObject* cloud = driver.Find("Cloud0");
    auto* renderer = cloud->GetComponent<SpriteRenderer>();
    // The empty sprite is a marker: choosing again on reactivation would overwrite it.
    renderer->sprite = nullptr;
    cloud->SetActive(false);
    cloud->SetActive(true);
    driver.Step(0.02f);
    EXPECT_EQ(renderer->sprite, nullptr);
}

}  // namespace
