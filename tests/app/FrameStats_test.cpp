// Frame-time statistics of the report, against frames whose times are known.
#include "app/FrameStats.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>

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

// Long frames are counted in coarser bins: a percentile stays within a thousandth of the true
// time and never above it, while the longest frame is exact.
TEST(FrameStats, PercentilesOfLongFramesStayWithinAThousandth) {
    for (double seconds : {0.0000004, 0.000017, 0.002047, 0.002049, 0.0166667, 0.25, 3.7, 7200.0}) {
        SCOPED_TRACE(seconds);
        FrameStats stats(1.0 / 60);
        for (int i = 0; i < 10; ++i) stats.Add(seconds);
        const nlohmann::json r = stats.Report();
        const double ms = static_cast<float>(seconds) * 1e3;
        for (const char* field : {"p50Ms", "p99Ms"}) {
            const double got = r[field].get<double>();
            EXPECT_LE(got, std::round(ms * 1e3) / 1e3 + 1e-9) << field;
            EXPECT_GE(got, ms * (1 - 1.0 / 1024) - 1e-3) << field;
        }
        EXPECT_NEAR(r["maxMs"].get<double>(), ms, 1e-3);
    }
}

// A program left running for days keeps its frame statistics in the same few kilobytes.
TEST(FrameStats, ADayOfFramesTakesNoMoreMemoryThanAMinute) {
    auto heapInUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    FrameStats stats(1.0 / 60);
    // Frame times of a window: about a refresh interval, each a little different.
    auto frame = [](int i) { return 0.0166 + 0.000001 * (i * 7919u % 3000); };
    for (int i = 0; i < 3600; ++i) stats.Add(frame(i));
    const size_t afterAMinute = heapInUse();
    constexpr int kDay = 24 * 3600 * 60;
    for (int i = 0; i < kDay; ++i) stats.Add(frame(i));
    EXPECT_LT(heapInUse(), afterAMinute + 64 * 1024);
    EXPECT_EQ(stats.Report()["frames"], 3600 + kDay);
}
