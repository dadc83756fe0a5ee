#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "support/TestDriver.h"

// The driver loads a scene and runs frames with exact times.
TEST(TestDriverSmoke, LoadsAndSteps) {
    TestDriver driver;
    driver.LoadSceneText(R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})");
    driver.Step(0.5f, 4);
    EXPECT_DOUBLE_EQ(Time::time(), 2.0);
    EXPECT_EQ(driver.Find("A/B")->Parent(), driver.Find("A"));
}
