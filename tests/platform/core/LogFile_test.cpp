// The log file: every line stamped and kept as it is logged, bounded by moving a full file
// aside, and sessions appended one after another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace {
// A file that cannot be opened gives an empty list. Some tests read while the log is still open,
// so they also rely on each line reaching the file as it is logged.
std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // The log is shared by the whole process, so each test puts back what it may have changed. The
    // file is closed here because TearDown runs before the fixture's members, and with them the
    // temporary folder, are destroyed.
    void TearDown() override {
        Log::SetVerbose(false);
        Log::CloseFile();
        Log::Clear();
        Log::SetEcho(true);
    }
    TempDir dir;
};
}  // namespace

TEST_F(LogFile, LinesAreStampedAndSessionsFollowEachOther) {
    const std::string path = dir / "contrail.log";
    std::string error;
    // A bound of 1 << 20 bytes, one mebibyte, is far more than these few lines need, so no file is
    // moved aside during the test.
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20, error)) << error;
    Log::Debug("Buy Coins");
    Log::Error("a hook failed");
    Log::ToFile("contrail: for the file alone");
    // Opened again without closing first: the same file is continued and gets a second session
    // line, and nothing written before is lost.
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20, error)) << error;
    Log::Debug("second session");
    Log::CloseFile();
    Log::Debug("after closing");

    auto lines = LinesOf(path);
    // Fatal on a mismatch, because the loop below uses the same index into the six expected texts.
    // The line logged after closing would be a seventh.
    ASSERT_EQ(lines.size(), 6u);
    const char* expected[] = {"---- a new session ----", "Buy Coins",
                              "error: a hook failed",    "contrail: for the file alone",
                              "---- a new session ----", "second session"};
    for (size_t i = 0; i < lines.size(); ++i) {
        // "2026-01-03 09:05:07 " before each line.
        ASSERT_GT(lines[i].size(), 20u);
        EXPECT_EQ(lines[i][4], '-');
        EXPECT_EQ(lines[i][13], ':');
        // The stamp takes 20 characters: ten for the date, eight for the time and a space after
        // each. The length check above keeps these positions within the line.
        EXPECT_EQ(lines[i].substr(20), expected[i]);
    }
    EXPECT_EQ(Log::Count("contrail: for the file alone"), 0) << "not a line of the game's log";
}

// Routine steps (a save a second while a best score climbs) stay out of stderr and the file
// unless verbose, yet are kept in memory like every line.
TEST_F(LogFile, RoutineStepsAreShownOnlyWhenVerbose) {
    const std::string path = dir / "contrail.log";
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20, error)) << error;
    // SetUp turned the echo off. It comes back on just before the capture begins, as stderr is
    // what this test examines.
    Log::SetEcho(true);
    testing::internal::CaptureStderr();
    Log::Trace("Saved quietly");
    Log::Debug("Buy Coins");
    Log::SetVerbose(true);
    Log::Trace("Saved aloud");
    const std::string echoed = testing::internal::GetCapturedStderr();
    Log::CloseFile();

    EXPECT_EQ(echoed, "Buy Coins\nSaved aloud\n");
    const auto lines = LinesOf(path);
    // The session line and the two lines that were shown. The quiet step is missing here, yet the
    // count in memory below finds it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(20), "Buy Coins");
    EXPECT_EQ(lines[2].substr(20), "Saved aloud");
    EXPECT_EQ(Log::Count("Saved quietly"), 1);
}

TEST_F(LogFile, AFullFileIsMovedAsideSoTheLogStaysBounded) {
    const std::string path = dir / "contrail.log";
    const size_t bound = 1000;
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, bound, error)) << error;
    // Each line is about 40 bytes with its stamp, so the run writes close to 20 kB and fills the
    // 1000-byte file many times over.
    for (int i = 0; i < 500; ++i) Log::Debug("line " + std::to_string(i) + " of the run");
    const auto current = std::filesystem::file_size(path);
    const auto older = std::filesystem::file_size(path + ".1");
    EXPECT_LT(current, bound);
    EXPECT_GE(older, bound);
    // The file may pass the bound by the line that fills it, but not by more. A line here stays
    // under 64 bytes, which gives the margin.
    EXPECT_LT(older, bound + 64) << "moved aside as soon as it passed the bound";
    EXPECT_FALSE(std::filesystem::exists(path + ".2")) << "one older file, no more";
    EXPECT_NE(LinesOf(path).back().find("line 499 of the run"), std::string::npos);

    // A file already past the bound at start is moved aside before the new session.
    Log::CloseFile();
    // The temporary stream closes at the end of the statement, so the 2000 extra bytes are on disk
    // before OpenFile looks at the size.
    std::ofstream(path, std::ios::app) << std::string(2 * bound, 'x') << "\n";
    ASSERT_TRUE(Log::OpenFile(path, bound, error)) << error;
    // Only the new session line is left. The oversized file has taken the place of the earlier
    // ".1".
    EXPECT_EQ(LinesOf(path).size(), 1u);
    EXPECT_GE(std::filesystem::file_size(path + ".1"), 2 * bound);
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsNamed) {
    std::string error;
    // The missing folders are not created for the caller. The failure comes back as false with the
    // path in the error text, and logging in memory goes on without a file.
    EXPECT_FALSE(Log::OpenFile(dir / "no/such/folder/contrail.log", 1000, error));
    EXPECT_NE(error.find("no/such/folder/contrail.log"), std::string::npos) << error;
    Log::Debug("still logged in memory");
    EXPECT_EQ(Log::Count("still logged in memory"), 1);
}
