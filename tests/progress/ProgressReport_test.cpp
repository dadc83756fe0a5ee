// The program's first start on an empty data folder: the save file it leaves and the
// progress it reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// Trailing newlines go first, then everything after the last remaining newline is parsed, so lines
// printed earlier do no harm. With a single line rfind gives npos, and npos + 1 wraps to 0, which
// takes the whole text.
nlohmann::json LastLineJson(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
}
}  // namespace

TEST(ProgressReport, FirstStartLeavesTheSaveFileAndReportsItsValues) {
    TempDir tmp;
    const fs::path data = tmp.path() / "data";
    const auto run = binary_run::Run({"--headless", "--data-dir", data.string(), "--frames", "2",
                                      "--scene", "scenes/progress.json", "--report"},
                                     tmp.path());
    ASSERT_EQ(run.status, 0) << run.err;

    const fs::path save = data / "GameInfo.dat";
    // 185 bytes are fixed: header 17, library record 5 before its name, class record 131, values
    // 21, array header 10, end record 1. The name adds its length byte and its characters, the six
    // skins one byte each.
    EXPECT_EQ(fs::file_size(save), 185 + 1 + SaveFileWriter::kLibraryName.size() + 6);
    const auto decoded = SaveFileReader::Read(save_test::ReadFile(save));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(save_test::Describe(*decoded.data), "0 1 0 1 1 [100000] 0 10");

    const nlohmann::json report = LastLineJson(run.out);
    EXPECT_EQ(report.at("hiScore"), 0);
    EXPECT_EQ(report.at("stars"), 10);
    EXPECT_EQ(report.at("selectedSkin"), 0);
    EXPECT_EQ(report.at("skinUnlocked"),
              nlohmann::json::parse("[true, false, false, false, false, false]"));
    EXPECT_EQ(report.at("isMusicOn"), true);
}

// A scene without a GameManager has no progress to report.
TEST(ProgressReport, NoProgressFieldsWithoutAnInstance) {
    TempDir tmp;
    const fs::path scene = tmp.path() / "empty.json";
    // The unnamed stream closes at the end of the statement, so the scene is on disk before the
    // program starts.
    std::ofstream(scene) << R"({"objects": [{"name": "Nothing"}]})";
    const auto run = binary_run::Run({"--headless", "--data-dir", (tmp.path() / "data").string(),
                                      "--frames", "1", "--scene", scene.string(), "--report"},
                                     tmp.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = LastLineJson(run.out);
    // Finding this key shows that a report was printed at all; without it the absent keys below
    // would prove little.
    EXPECT_TRUE(report.contains("frames"));
    for (const char* key : {"hiScore", "stars", "selectedSkin", "skinUnlocked", "isMusicOn"})
        EXPECT_FALSE(report.contains(key)) << key;
    EXPECT_FALSE(fs::exists(tmp.path() / "data" / "GameInfo.dat"));
}
