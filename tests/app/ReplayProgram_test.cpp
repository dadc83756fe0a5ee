// Record a run, play it back: the same final state from the recorded start whatever the data
// folder holds, and a replay that cannot be played as recorded is refused with exit 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class ReplayProgram : public ::testing::Test {
protected:
    binary_run::Outcome Run(std::vector<std::string> args) {
        return binary_run::Run(args, dir.path());
    }
    nlohmann::json Report(const binary_run::Outcome& o) {
        return nlohmann::json::parse(o.out, nullptr, false);
    }
    // A run by the pilot, with a script's keys and a lost focus on top, recorded to `file`.
    binary_run::Outcome Record(const std::string& file, const std::string& data,
                               const std::string& seed) {
        std::ofstream(dir / "input.txt") << "2 key Left down\n2.5 key Left up\n"
                                            "6 focus lost\n6.2 focus gained\n";
        return Run({"--headless", "--autopilot", "--seconds", "30", "--seed", seed, "--input",
                    dir / "input.txt", "--data-dir", data, "--record", file, "--report"});
    }

    TempDir dir;
};

TEST_F(ReplayProgram, ARecordedRunPlaysBackToTheSameStateFromItsRecordedStart) {
    // The recording starts from a save the first run leaves behind.
    auto first = Run({"--headless", "--autopilot", "--seconds", "20", "--seed", "4", "--data-dir",
                      dir / "played"});
    ASSERT_EQ(first.status, 0) << first.err;
    auto rec = Record(dir / "run.bin", dir / "played", "3");
    ASSERT_EQ(rec.status, 0) << rec.err;
    const auto recorded = Report(rec);

    fs::create_directories(dir / "empty");
    auto play =
        Run({"--headless", "--replay", dir / "run.bin", "--data-dir", dir / "empty", "--report"});
    ASSERT_EQ(play.status, 0) << play.err;
    const auto replayed = Report(play);
    ASSERT_TRUE(recorded.contains("stateHash"));
    EXPECT_EQ(replayed["stateHash"], recorded["stateHash"]);
    for (const char* key : {"currentScore", "hiScore", "currentStars", "missilesLaunched", "frames",
                            "gamesPlayed", "labels", "state"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
    EXPECT_GT(recorded["hiScore"].get<int>(), 0) << "the run played from the earlier save";
    // A replay plays in a folder of its own: only the log file is written here.
    for (const auto& e : fs::directory_iterator(dir / "empty"))
        EXPECT_EQ(e.path().filename().string().rfind("contrail.log", 0), 0u) << e.path();

    // The hash tells runs apart: another seed flies another run.
    auto other = Record(dir / "other.bin", dir / "other", "5");
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(Report(other)["stateHash"], recorded["stateHash"]);
}

TEST_F(ReplayProgram, AReplayThatCannotBePlayedAsRecordedIsRefused) {
    auto rec = Record(dir / "run.bin", dir / "data", "3");
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::string bytes = binary_run::Slurp(dir / "run.bin");
    std::ofstream(dir / "cut.bin", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    // The same assets with one changed value of the configuration, then of the scene.
    fs::copy(CONTRAIL_SOURCE_ASSETS, dir / "config", fs::copy_options::recursive);
    std::ofstream(dir / "config/ManageVariablesContainer.json", std::ios::app) << "\n";
    fs::copy(CONTRAIL_SOURCE_ASSETS, dir / "scene", fs::copy_options::recursive);
    std::ofstream(dir / "scene/scenes/ui.json", std::ios::app) << "\n";

    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--replay", dir / "cut.bin"}, dir / "cut.bin" + ": damaged"},
        {{"--replay", dir / "missing.bin"}, "missing.bin"},
        {{"--replay", dir / "run.bin", "--assets", dir / "config"}, "another configuration"},
        {{"--replay", dir / "run.bin", "--assets", dir / "scene"}, "another scene"},
        {{"--replay", dir / "run.bin", "--seed", "3"}, "--seed cannot be given"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--report", "--data-dir", dir / "data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Run(args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(r.out, "") << "nothing played: " << c.says;
    }
}

}  // namespace
