// The desktop leaderboard store: reports kept in SQLite, read back as given, best first.

#include "platform/services/SqliteLeaderboard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DesktopServices.h"
#include "platform/core/Log.h"
#include "support/DamagedLeaderboard.h"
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

// Each start opens the store and adds one report: however many starts there are, the
// write-ahead log is folded into the file once it is long and does not grow with them, and
// every report is kept.
TEST(SqliteLeaderboard, TheLogStaysShortOverManyStartsAndKeepsEveryReport) {
    TempDir dir;
    const std::string path = dir / "leaderboard.db";
    constexpr int kStarts = 300;
    for (int start = 1; start <= kStarts; ++start)
        SqliteLeaderboard(path, true).ReportScore(start, "board", nullptr);
    std::error_code ec;
    const auto log = std::filesystem::file_size(path + "-wal", ec);
    EXPECT_LT(ec ? 0 : log, 600u * 1024) << "128 pages of 4 KB and their headers at most";
    SqliteLeaderboard store(path, true);
    const auto best = store.Best(kStarts + 1);
    ASSERT_EQ(best.size(), static_cast<size_t>(kStarts));
    EXPECT_EQ(best.front().score, kStarts);
    EXPECT_EQ(best.back().score, 1);
}

// Zeros (each scene load reports one when no run was played) and below are kept in the store
// but are no best score and no last run.
TEST(SqliteLeaderboard, BestIsPositiveHighestFirstTiesEarliestFirstAndLimited) {
    TempDir dir;
    SqliteLeaderboard store(dir / "leaderboard.db", false);
    EXPECT_FALSE(store.LocalUserAuthenticated());
    const std::vector<std::pair<int64_t, std::string>> reports = {
        {5, "a"}, {-3, "b"}, {5000000000LL, "c"}, {5, "d"}, {0, "e"}, {12, "f"}, {0, "f"}};
    for (auto& [score, id] : reports) store.ReportScore(score, id, nullptr);

    auto all = store.Best(10);
    EXPECT_EQ(Scores(all), (std::vector<int64_t>{5000000000LL, 12, 5, 5}));
    EXPECT_EQ(all[2].leaderboardId, "a");
    EXPECT_EQ(all[3].leaderboardId, "d");
    EXPECT_LT(all[2].id, all[3].id);
    EXPECT_EQ(Scores(store.Best(2)), (std::vector<int64_t>{5000000000LL, 12}));
    EXPECT_TRUE(store.Best(0).empty());
    EXPECT_EQ(Scores(store.Best(10, std::string("d"))), (std::vector<int64_t>{5}));
    EXPECT_TRUE(store.Best(10, std::string("e")).empty());

    // The last run of a board is its latest positive report.
    ASSERT_TRUE(store.LastRun("f"));
    EXPECT_EQ(store.LastRun("f")->score, 12);
    EXPECT_FALSE(store.LastRun("e"));
    EXPECT_FALSE(store.LastRun("b"));
}

// Another program holding the database: what a lock does to the store.
class LockedStore : public ::testing::Test {
protected:
    LockedStore() {
        if (sqlite3_open(path.c_str(), &other) != SQLITE_OK) throw std::runtime_error("open");
    }
    ~LockedStore() override { sqlite3_close(other); }
    void Lock() { Exec("BEGIN EXCLUSIVE"); }
    void Unlock() { Exec("COMMIT"); }
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    TempDir dir;
    std::string path = dir / "leaderboard.db";
    sqlite3* other = nullptr;
};

// A report that meets a lock waits in a queue instead of holding the frame for the busy
// timeout and failing; the queue is written in order once the lock is gone.
TEST_F(LockedStore, AReportThatMeetsALockIsQueuedAndStoredInOrderLater) {
    SqliteLeaderboard store(path, true);
    std::vector<std::string> outcomes;
    auto note = [&](std::string what) {
        return
            [&outcomes, what](bool ok) { outcomes.push_back(what + (ok ? " stored" : " failed")); };
    };
    Lock();
    store.ReportScore(7, "first", note("first"));
    store.ReportScore(9, "second", note("second"));
    store.WritePending();
    EXPECT_EQ(store.Pending(), 2u);
    EXPECT_TRUE(outcomes.empty());
    Unlock();
    store.WritePending();
    EXPECT_EQ(store.Pending(), 0u);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"first stored", "second stored"}));
    auto best = store.Best(10);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[1].leaderboardId, "first");
}

// A lock held while the game starts no longer disables the leaderboard for the whole run.
TEST_F(LockedStore, ALockAtStartUpOnlyDelaysTheFirstReport) {
    Lock();
    SqliteLeaderboard store(path, true);
    bool stored = false;
    store.ReportScore(3, "board", [&](bool ok) { stored = ok; });
    EXPECT_EQ(store.Pending(), 1u);
    Unlock();
    store.WritePending();
    EXPECT_TRUE(stored);
    EXPECT_EQ(Scores(store.Best(10)), (std::vector<int64_t>{3}));
}

// At exit the queue gets one bounded wait: it is written if the lock goes in time, and the
// program does not hang on a lock that stays.
TEST_F(LockedStore, TheWaitAtExitIsBounded) {
    SqliteLeaderboard store(path, true);
    Lock();
    store.ReportScore(1, "board", nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.FlushPending(100));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(store.Pending(), 1u);
    Unlock();
    EXPECT_TRUE(store.FlushPending(100));
    EXPECT_EQ(Scores(store.Best(10)), (std::vector<int64_t>{1}));
}

// A report the store has called stored is in the file even when the program is killed at
// once after it, with no close and no checkpoint.
TEST(SqliteLeaderboard, AStoredReportOutlivesAProgramKilledRightAfterIt) {
    TempDir dir;
    const std::string path = dir / "leaderboard.db";
    { SqliteLeaderboard(path, true).ReportScore(5, "board", nullptr); }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SqliteLeaderboard store(path, true);
        bool stored = false;
        store.ReportScore(42, "board", [&](bool ok) { stored = ok; });
        if (stored) ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the report failed";
    SqliteLeaderboard store(path, true);
    EXPECT_EQ(Scores(store.Best(10)), (std::vector<int64_t>{42, 5}));
}

// A damaged database is reported, not read as "no more scores".
TEST(SqliteLeaderboard, ADamagedDatabaseCannotBeRead) {
    TempDir dir;
    const std::string path = dir / "leaderboard.db";
    MakeDamagedLeaderboard(path);
    SqliteLeaderboard store(path, true);
    EXPECT_THROW(store.Best(10), std::runtime_error);
}

// A file that is no database, or one whose rows are damaged, is kept aside (so no score is lost
// for good) and a new database takes the reports from then on.
TEST(SqliteLeaderboard, ADamagedDatabaseIsKeptAsideAndANewOneTakesTheReports) {
    const struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"random bytes",
         [](const std::string& p) {
             std::ofstream f(p, std::ios::binary);
             for (int i = 0; i < 20000; ++i) f.put(static_cast<char>((i * 7919 + 13) % 251));
         }},
        {"starts like a database",
         [](const std::string& p) {
             std::ofstream f(p, std::ios::binary);
             f.write("SQLite format 3", 16);
             for (int i = 0; i < 8000; ++i) f.put(static_cast<char>(i % 253));
         }},
        {"damaged rows", [](const std::string& p) { MakeDamagedLeaderboard(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "leaderboard.db";
        c.damage(path);
        std::ifstream in(path, std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), {});
        SqliteLeaderboard store(path, true);
        bool stored = false;
        store.ReportScore(42, "board", [&](bool ok) { stored = ok; });
        EXPECT_TRUE(stored);
        EXPECT_EQ(Scores(store.Best(10)), std::vector<int64_t>{42});
        std::vector<std::filesystem::path> aside;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("leaderboard.db.bad-", 0) == 0)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream kept(aside[0], std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), before);
    }
}

// A store that refuses every report alike (a read-only folder, a full disk) says so once per
// cause, not at every scene load; each report still fails.
TEST_F(LockedStore, ARefusedReportIsLoggedOncePerCause) {
    SqliteLeaderboard store(path, true);
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'no room'); END");
    Log::Clear();
    int failed = 0;
    for (int i = 0; i < 3; ++i) store.ReportScore(10 + i, "b", [&](bool ok) { failed += !ok; });
    Exec("DROP TRIGGER refuse");
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'other'); END");
    store.ReportScore(20, "b", [&](bool ok) { failed += !ok; });
    EXPECT_EQ(failed, 4);
    EXPECT_EQ(Log::Count("error: leaderboard report failed: no room"), 1);
    EXPECT_EQ(Log::Count("error: leaderboard report failed: other"), 1) << "a new cause is said";
    EXPECT_EQ(Log::Lines().size(), 2u);
}

TEST(SqliteLeaderboard, AnUnopenableDatabaseIsAnError) {
    TempDir dir;
    EXPECT_THROW(SqliteLeaderboard(dir / "no-folder/leaderboard.db", true), std::runtime_error);
    EXPECT_THROW(SqliteLeaderboard(dir / "leaderboard.db", SqliteLeaderboard::ReadOnly{}),
                 std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.db"));
}

// A data folder deep enough that SQLite cannot take the database's path: the message says so
// instead of only "unable to open database file".
TEST(SqliteLeaderboard, APathTooLongForTheDatabaseIsNamedAsSuch) {
    TempDir dir;
    const std::filesystem::path deep =
        dir.path() / std::string(200, 'd') / std::string(200, 'e') / std::string(200, 'f');
    std::filesystem::create_directories(deep);
    const std::string path = (deep / "leaderboard.db").string();
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "to read" : "to report");
        try {
            if (readOnly)
                SqliteLeaderboard(path, SqliteLeaderboard::ReadOnly{});
            else
                SqliteLeaderboard(path, true);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(": unable to open database file (its path has " +
                                                 std::to_string(path.size()) + " characters; "),
                      std::string::npos)
                << e.what();
        }
    }
}

// Listing the scores from a data folder that cannot be written (a read-only copy or
// mount), and the game's own store there (its view shows them, a report is refused): both
// with the write-ahead log the game leaves beside the file and with a file the log was
// folded into. Nothing there changes. The folder's name holds characters that mean
// something in a URI. The read runs in a child as another user when this one is root, whom
// the folder's modes do not stop.
TEST(SqliteLeaderboard, ScoresAreReadFromAFolderThatCannotBeWritten) {
    for (const bool folded : {false, true}) {
        SCOPED_TRACE(folded ? "log folded in" : "log kept");
        TempDir dir;
        const std::filesystem::path folder = dir.path() / "my ?scores#%41";
        std::filesystem::create_directory(folder);
        const std::string path = (folder / "leaderboard.db").string();
        {
            SqliteLeaderboard store(path, true);
            for (int64_t score : {7, 30, 12}) store.ReportScore(score, "board", nullptr);
        }
        if (folded) {
            // The last connection to close with the default settings folds the log in and
            // removes it and its index.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "SELECT count(*) FROM scores", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        EXPECT_EQ(std::filesystem::exists(path + "-wal"), !folded);
        std::vector<std::string> before;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            before.push_back(e.path().filename().string());
        using std::filesystem::perms;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            std::filesystem::permissions(
                e.path(), perms::owner_read | perms::group_read | perms::others_read);
        for (const auto& p : {folder, dir.path()})
            std::filesystem::permissions(p, perms::owner_read | perms::owner_exec |
                                                perms::group_read | perms::group_exec |
                                                perms::others_read | perms::others_exec);

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
            // The folder must really refuse writes, or this shows nothing.
            if (std::ofstream(folder / "probe")) ::_exit(4);
            try {
                SqliteLeaderboard store(path, SqliteLeaderboard::ReadOnly{});
                const bool read = Scores(store.Best(10)) == std::vector<int64_t>{30, 12, 7} &&
                                  store.LastRun("board")->score == 12;
                if (!read) ::_exit(1);
                DesktopServices game(folder.string(), true);
                SqliteLeaderboard* shown = game.leaderboard();
                if (!shown) ::_exit(5);
                if (Scores(shown->Best(10)) != std::vector<int64_t>{30, 12, 7}) ::_exit(1);
                bool refused = false;
                shown->ReportScore(50, "board", [&](bool stored) { refused = !stored; });
                ::_exit(refused && shown->Pending() == 0 ? 0 : 6);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                ::_exit(2);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::filesystem::permissions(dir.path(), perms::owner_all);
        std::filesystem::permissions(folder, perms::owner_all);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: wrong scores, 2: cannot be read, 3: no other user, 4: the folder is writable, "
               "5: the game has no store there, 6: a report was not refused";
        std::vector<std::string> after;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            after.push_back(e.path().filename().string());
        EXPECT_EQ(after, before);
    }
}

}  // namespace
