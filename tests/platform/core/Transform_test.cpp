// Transforms: world values through the chain of parents, and the right axis.
#include <gtest/gtest.h>

#include "support/TestDriver.h"

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}
}  // namespace

TEST(TransformChain, WorldValuesFollowParentsAndSettersKeepTheParent) {
    TestDriver driver;
    driver.LoadSceneText(R"({"objects": [{"name": "P", "position": [1, 1, 0], "rotation": 90,
        "scale": [2, 2, 1], "children": [{"name": "C", "position": [1, 0, 0], "rotation": 45,
                                          "children": [{"name": "G", "position": [0, 1, 0]}]}]}]})");
    Transform& p = driver.Find("P")->transform();
    Transform& c = driver.Find("P/C")->transform();
    Transform& g = driver.Find("P/C/G")->transform();

    // (1, 0) scaled by 2 and turned 90 degrees: (0, 2), plus the parent's (1, 1).
    ExpectNear(c.Position(), {1, 3, 0});
    EXPECT_FLOAT_EQ(c.Rotation(), 135);
    EXPECT_NEAR(c.Right().x, -0.7071068f, 1e-6);
    EXPECT_NEAR(c.Right().y, 0.7071068f, 1e-6);
    EXPECT_NEAR(p.Up().x, -1, 1e-6);
    ExpectNear(g.Position(), c.TransformPoint({0, 1, 0}));
    ExpectNear(c.LossyScale(), {2, 2, 1});

    // A world placement under a turned, scaled parent is stored as the matching local one.
    c.SetPosition({5, -2, 3});
    ExpectNear(c.Position(), {5, -2, 3});
    ExpectNear(p.InverseTransformPoint({5, -2, 3}), c.LocalPosition());
    c.SetRotation(10);
    EXPECT_NEAR(c.Rotation(), 10, 1e-4);
    EXPECT_NEAR(c.LocalRotation(), -80, 1e-4);

    // Re-parenting keeps the world placement by default.
    Vec3 before = g.Position();
    float turned = g.Rotation();
    driver.Find("P/C/G")->SetParent(nullptr);
    ExpectNear(g.Position(), before);
    EXPECT_NEAR(g.Rotation(), turned, 1e-4);
    EXPECT_EQ(driver.Find("G"), &g.gameObject());
}
