// Frame-time statistics of the report, against frames whose times are known.
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

TEST(FrameStats, MeanPercentilesLongestAndHitches) {
    FrameStats stats(1.0 / 60);
    for (int i = 0; i < 97; ++i) stats.Add(0.016);
    stats.Add(0.030);  // long, but within two refreshes
    stats.Add(0.040);
    stats.Add(0.100);
    const nlohmann::json r = stats.Report();
    EXPECT_EQ(r["frames"], 100);
    EXPECT_DOUBLE_EQ(r["meanMs"].get<double>(), (97 * 16 + 30 + 40 + 100) / 100.0);
    EXPECT_DOUBLE_EQ(r["p50Ms"].get<double>(), 16);
    EXPECT_DOUBLE_EQ(r["p99Ms"].get<double>(), 40);
    EXPECT_DOUBLE_EQ(r["maxMs"].get<double>(), 100);
    EXPECT_EQ(r["over2xInterval"], 2);
    EXPECT_DOUBLE_EQ(r["displayIntervalMs"].get<double>(), 16.667);
}

TEST(FrameStats, NoFramesGiveACountAndNoFigures) {
    const nlohmann::json r = FrameStats(1.0 / 60).Report();
    EXPECT_EQ(r["frames"], 0);
    EXPECT_FALSE(r.contains("meanMs"));
}
