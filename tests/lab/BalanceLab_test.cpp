/*
 * Runs the balance lab program on a few simulated pilots and checks the report it writes. Each
 * test has its own temporary directory, passes its options through one helper and reads the parsed
 * lab.json, with one entry for each pilot and skin.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

// The shared options come first and the test's own follow. A bad exit status is noted with the
// program's error text but does not stop the helper, which still goes on to parse the report.
nlohmann::json Lab(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--out", dir / "lab", "--jobs", "2", "--quiet"};
    all.insert(all.end(), args.begin(), args.end());
    auto run = binary_run::Run(all, dir.path(), CONTRAIL_LAB);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(binary_run::Slurp(dir.path() / "lab" / "lab.json"));
}

TEST(BalanceLabTest, ATinyRunWritesEveryFileAndItsCountsAddUp) {
    TempDir dir;
    nlohmann::json lab =
        Lab(dir, {"--runs", "3", "--pilots", "player,zigzag-keys", "--cap", "20", "--skin", "0,2"});
    for (const char* file : {"table.txt", "lab.csv", "survival.svg"})
        EXPECT_TRUE(std::filesystem::file_size(dir.path() / "lab" / file) > 0) << file;
    ASSERT_EQ(lab["pilots"].size(), 4u) << "two pilots on two skins";
    for (const auto& p : lab["pilots"]) {
        SCOPED_TRACE(p["pilot"].get<std::string>() + " skin " +
                     std::to_string(p["skin"].get<int>()));
        EXPECT_EQ(p["runs"], 3);
        EXPECT_EQ(p["failed"], 0);
        // A run that reaches the cap has not ended, so fewer than three is fine.
        EXPECT_LE(p["ended"].get<int>(), 3);
        EXPECT_FALSE(p["parameters"].get<std::string>().empty());
        // With a cap of 20 the shares cover seconds 0 to 20, hence 21; at second 0 every run is
        // alive.
        EXPECT_EQ(p["survival"].size(), 21u) << "one share per second up to the cap";
        EXPECT_DOUBLE_EQ(p["survival"][0].get<double>(), 1.0);
        EXPECT_LE(p["length"][0], p["length"][1]);
        EXPECT_LE(p["length"][1], p["length"][2]);
        EXPECT_LE(p["length"][2].get<double>(), 20.0);
        ASSERT_EQ(p["missiles"].size(), 4u) << "every kind of the pool has its column";
        long launched = 0, hitPlane = 0;
        for (const auto& [kind, k] : p["missiles"].items()) {
            SCOPED_TRACE(kind);
            // Each missile launched must be accounted for once: out of fuel, hit another missile,
            // a shield or the plane, or still flying when the run stopped.
            EXPECT_EQ(k["launched"].get<long>(),
                      k["fuel"].get<long>() + k["missile"].get<long>() + k["shield"].get<long>() +
                          k["plane"].get<long>() + k["inFlight"].get<long>());
            launched += k["launched"].get<long>();
            hitPlane += k["plane"].get<long>();
        }
        EXPECT_GT(launched, 0);
        EXPECT_EQ(hitPlane, p["ended"].get<long>()) << "each run ended by one missile";
    }
}

// The guard against a tuning that lets a blind strategy live again: holding a diagonal (on
// the joystick and the keys) and never steering must all die early.
TEST(BalanceLabTest, BlindStrategiesDoNotSurvive) {
    // With 24 runs for each pilot, the middle length must stay under 30 s and at most two runs may
    // still be alive at the 60 s cap.
    TempDir dir;
    nlohmann::json lab = Lab(
        dir, {"--runs", "24", "--pilots", "hold-diagonal,hold-diagonal-keys,still", "--cap", "60"});
    for (const auto& p : lab["pilots"]) {
        SCOPED_TRACE(p["pilot"].get<std::string>());
        EXPECT_LT(p["length"][1].get<double>(), 30) << "median run";
        EXPECT_LE(p["aliveAt"]["60"].get<double>(), 2.0 / 24) << "runs that reached the cap";
    }
}

}  // namespace
