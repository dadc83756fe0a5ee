// The services in the program itself: the desktop services installed, the run report's
// service fields, the stored leaderboard printed by --leaderboard.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/SqliteLeaderboard.h"
#include "support/BinaryRun.h"
#include "support/DamagedLeaderboard.h"
#include "support/TempDir.h"

namespace {

// Every stored report, oldest first, as "leaderboard score".
std::vector<std::string> StoredRows(const std::string& path) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // The list stays empty when the database cannot be opened, so a comparison with expected rows
    // fails instead of the helper stopping the test.
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT leaderboard || ' ' || score FROM scores ORDER BY id",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
                // Zero tells sqlite3_exec to go on to the next row; another value would abort the
                // query after the first.
                return 0;
            },
            &rows, nullptr);
    }
    // Closed after a failed open too, since sqlite3_open normally hands back a handle even then.
    sqlite3_close(db);
    return rows;
}

const std::string kScene = std::string(CONTRAIL_TEST_DATA) + "/services/services_run.json";

nlohmann::json ReportOf(const binary_run::Outcome& o) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return one.
    EXPECT_EQ(o.status, 0) << o.err;
    // Parsing starts at the first brace, so text printed before the report is skipped. Malformed
    // JSON gives a discarded value here, not an exception.
    auto start = o.out.find('{');
    if (start == std::string::npos) return {};
    return nlohmann::json::parse(o.out.substr(start), nullptr, false);
}

TEST(ServicesProgram, ReportsTheRequestsAndStoresTheScoreWhileSignedIn) {
    TempDir dir;
    const std::string data = dir / "data";
    // Each call is a separate run of the program on the same data folder, so a later run finds the
    // store an earlier one left.
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--frames", "5",       "--report",
                                         "--data-dir", data,       "--scene", kScene};
        args.insert(args.end(), extra.begin(), extra.end());
        return ReportOf(binary_run::Run(args, dir.path()));
    };

    nlohmann::json report = run({});
    // The fallback -1 is no possible count, so a missing field fails the check instead of passing
    // for 0.
    EXPECT_EQ(report.value("bannerRequests", -1), 1);
    EXPECT_EQ(report.value("interstitialRequests", -1), 1);
    EXPECT_EQ(report.value("interstitialsShown", -1), 0);
    EXPECT_EQ(report.value("leaderboardReports", -1), 1);
    EXPECT_EQ(report.value("sharesStarted", -1), 0);
    EXPECT_EQ(report.value("lastScreenshot", "?"), "");

    EXPECT_EQ(run({"--signed-out"}).value("leaderboardReports", -1), 0);

    // The one report sent (the first load's score, 0) is in the data folder's store, and a 0
    // is no best score.
    {
        SqliteLeaderboard store(data + "/leaderboard.db", true);
        // A second zero, under another board, goes in directly. Both zeros appear in the rows read
        // below, so it is Best that leaves them out, not the storing.
        store.ReportScore(0, "probe", nullptr);
        EXPECT_TRUE(store.Best(10).empty());
    }
    // Exactly two rows also show that the signed-out run stored nothing.
    EXPECT_EQ(StoredRows(data + "/leaderboard.db"),
              (std::vector<std::string>{"test-leaderboard-contrail-best 0", "probe 0"}));
    auto board = binary_run::Run({"--leaderboard", "--data-dir", data}, dir.path());
    EXPECT_EQ(board.status, 0) << board.err;
    EXPECT_EQ(board.out, "no scores yet\n");

    // A positive score is listed with its board.
    {
        SqliteLeaderboard store(data + "/leaderboard.db", true);
        store.ReportScore(17, "test-leaderboard-contrail-best", nullptr);
    }
    board = binary_run::Run({"--leaderboard", "--data-dir", data}, dir.path());
    // The spaces around the number matter: 170 or 117 in first place would not match.
    EXPECT_NE(board.out.find(" 1. 17 "), std::string::npos) << board.out;
    EXPECT_NE(board.out.find("test-leaderboard-contrail-best"), std::string::npos) << board.out;
    // The two zero rows are still stored, yet they take no second place.
    EXPECT_EQ(board.out.find(" 2. "), std::string::npos) << board.out;
}

// A damaged store was printed as "no scores yet" with status 0. The game still plays on it.
TEST(ServicesProgram, ADamagedLeaderboardIsReportedAndTheGamePlaysOn) {
    TempDir dir;
    const std::string data = dir / "data";
    std::filesystem::create_directories(data);
    MakeDamagedLeaderboard(data + "/leaderboard.db");
    auto board = binary_run::Run({"--leaderboard", "--data-dir", data}, dir.path());
    EXPECT_EQ(board.status, 2);
    EXPECT_TRUE(board.out.empty()) << board.out;
    EXPECT_NE(board.err.find("leaderboard.db: cannot read the leaderboard database"),
              std::string::npos)
        << board.err;
    // The first newline is the last character, so the error is exactly one line. Empty output
    // would also satisfy this, as npos equals size() - 1 when the size is 0; the check before it
    // rules that out.
    EXPECT_EQ(board.err.find('\n'), board.err.size() - 1) << board.err;

    nlohmann::json report = ReportOf(binary_run::Run(
        {"--headless", "--frames", "5", "--report", "--data-dir", data, "--scene", kScene},
        dir.path()));
    EXPECT_EQ(report.value("frames", -1), 5);
}

TEST(ServicesProgram, AnEmptyLeaderboardSaysSo) {
    TempDir dir;
    // The data folder is not created first, so the command must also cope with a folder that does
    // not exist.
    auto board = binary_run::Run({"--leaderboard", "--data-dir", dir / "data"}, dir.path());
    EXPECT_EQ(board.status, 0) << board.err;
    EXPECT_EQ(board.out, "no scores yet\n");
}

}  // namespace
