// The desktop leaderboard store: reports kept in SQLite, read back as given, best first.

#include "platform/services/SqliteLeaderboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TempDir.h"

namespace {

std::vector<int64_t> Scores(const std::vector<SqliteLeaderboard::Entry>& entries) {
    std::vector<int64_t> s;
    for (auto& e : entries) s.push_back(e.score);
    return s;
}

TEST(SqliteLeaderboard, IdsAreStoredAndReadBackExactlyAsGiven) {
    TempDir dir;
    const std::vector<std::string> ids = {
        "plain", "it's \"quoted\"", "x'); DROP TABLE scores; --", "semi;colon;", "", "ünï 😀"};
    {
        SqliteLeaderboard store(dir / "leaderboard.db", true);
        int64_t score = 100;
        for (auto& id : ids) {
            bool outcome = false;
            store.ReportScore(score--, id, [&](bool ok) { outcome = ok; });
            EXPECT_TRUE(outcome) << id;
        }
    }
    // Reopened: every report is still there, in score order, with its id intact.
    SqliteLeaderboard store(dir / "leaderboard.db", true);
    auto best = store.Best(10);
    ASSERT_EQ(best.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(best[i].leaderboardId, ids[i]);
    EXPECT_EQ(best[0].reportedAt.size(), std::string("YYYY-MM-DD HH:MM:SS").size());
}

TEST(SqliteLeaderboard, BestIsHighestFirstTiesEarliestFirstAndLimited) {
    TempDir dir;
    SqliteLeaderboard store(dir / "leaderboard.db", false);
    EXPECT_FALSE(store.LocalUserAuthenticated());
    const std::vector<std::pair<int64_t, std::string>> reports = {
        {5, "a"}, {-3, "b"}, {5000000000LL, "c"}, {5, "d"}, {0, "e"}, {12, "f"}};
    for (auto& [score, id] : reports) store.ReportScore(score, id, nullptr);

    auto all = store.Best(10);
    EXPECT_EQ(Scores(all), (std::vector<int64_t>{5000000000LL, 12, 5, 5, 0, -3}));
    EXPECT_EQ(all[2].leaderboardId, "a");
    EXPECT_EQ(all[3].leaderboardId, "d");
    EXPECT_EQ(Scores(store.Best(2)), (std::vector<int64_t>{5000000000LL, 12}));
    EXPECT_TRUE(store.Best(0).empty());
}

TEST(SqliteLeaderboard, AnUnopenableDatabaseIsAnError) {
    TempDir dir;
    EXPECT_THROW(SqliteLeaderboard(dir / "no-folder/leaderboard.db", true), std::runtime_error);
}

}  // namespace
