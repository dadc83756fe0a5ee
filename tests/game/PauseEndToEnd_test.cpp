// The program run as a player would script it: a run whose window loses focus at 5 s, gets it
// back at 14 s and is resumed by a click at 15 s, stopped at 18 s, ends exactly as the same
// run without the pause stopped at 8 s: the pause took ten seconds of the program's time and
// none of the game's.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

const char* kFlight =
    "0.3 click Play\n"
    "0.5 stick 1 0.3\n"
    "2.0 stick -0.5 1\n"
    "3.5 stick 0 -1\n"
    "4.5 release\n";

nlohmann::json Play(const TempDir& dir, const std::string& name, const std::string& script,
                    const char* seconds) {
    const std::string scriptFile = dir / (name + ".txt");
    std::ofstream(scriptFile) << script;
    std::filesystem::create_directories(dir / name);
    binary_run::Outcome r =
        binary_run::Run({"--headless", "--seed", "7", "--input", scriptFile, "--seconds", seconds,
                         "--data-dir", dir / name, "--report"},
                        dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(PauseEndToEnd, AFocusLossPauseTakesProgramTimeOnly) {
    TempDir dir;
    const nlohmann::json plain = Play(dir, "plain", kFlight, "8");
    const nlohmann::json paused = Play(dir, "paused",
                                       std::string(kFlight) +
                                           "5 focus lost\n"
                                           "14 focus gained\n"
                                           "15 click Resume\n",
                                       "18");
    ASSERT_EQ(plain["state"], "run");
    EXPECT_GT(plain["missilesLaunched"].get<int>(), 0);
    for (const char* key : {"state", "currentScore", "currentStars", "missilesLaunched",
                            "missilesExploded", "plane", "seconds", "hiScore", "stars"})
        EXPECT_EQ(paused[key], plain[key]) << key;
    EXPECT_FALSE(paused["paused"].get<bool>());
    EXPECT_NEAR(paused["programSeconds"].get<double>(), 18, 1e-3);
    EXPECT_EQ(binary_run::Slurp(dir.path() / "paused" / "GameInfo.dat"),
              binary_run::Slurp(dir.path() / "plain" / "GameInfo.dat"));
}

}  // namespace
