#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/LeaderboardService.h"

struct sqlite3;

/// The desktop leaderboard: every report is kept in an SQLite database (prepared statements
/// with bound values only). The local user is signed in unless told otherwise.
///
/// The store never makes a frame wait: each write is tried once without waiting, and a report
/// that finds the database locked by another program is queued and tried again at every
/// WritePending (once a frame), in order. Its completion callback runs when it is stored.
///
/// Every report is kept, but only a positive score counts as a best score or a run: each scene
/// load reports the last run's score, which is 0 at the first load, after a return to the menu
/// with no run and after a skin choice, and a 0 is no score a player would call their best.
class SqliteLeaderboard : public LeaderboardService {
public:
    struct Entry {
        int64_t id;  ///< order of the reports: a later report has a greater id
        std::string leaderboardId;
        int64_t score;
        std::string reportedAt;  ///< local time, "YYYY-MM-DD HH:MM:SS"
    };

    /// Damaged databases kept aside beside the new one.
    static constexpr std::size_t kDamagedKept = 3;

    /// Opens (creating if needed) the database at `path`; raises std::runtime_error when it
    /// cannot be opened. A file that is no database, or a damaged one (found here or at a
    /// write), is kept aside as `path`.bad-<time> and a new database started in its place. A
    /// database locked at this moment is set up at the first write that finds it free.
    SqliteLeaderboard(const std::string& path, bool signedIn);
    /// Opening to read only, as listing the scores does: nothing is made, set up, moved
    /// aside or written, so a folder the program may not write to is read as well.
    struct ReadOnly {};
    /// Opens the database at `path` to read its scores (a report to it fails); raises
    /// std::runtime_error when there is none or it cannot be read.
    SqliteLeaderboard(const std::string& path, ReadOnly, bool signedIn = true);
    /// Reports still queued are dropped (and logged): call FlushPending first to keep them.
    ~SqliteLeaderboard() override;
    SqliteLeaderboard(const SqliteLeaderboard&) = delete;
    SqliteLeaderboard& operator=(const SqliteLeaderboard&) = delete;

    bool LocalUserAuthenticated() const override { return signedIn_; }
    /// Stores the report now, or queues it when the database is locked; `done` receives the
    /// outcome when it is known (false for an error other than a lock).
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;

    /// Tries the queued reports once each, oldest first, without waiting. Call once a frame.
    void WritePending();
    /// Waits about `milliseconds` at most for the database to take the queued reports (at
    /// exit); returns whether none is left.
    bool FlushPending(int milliseconds);
    /// Reports waiting for the database.
    size_t Pending() const { return pending_.size(); }

    /// Shows the best ten of `leaderboardId` with the last run marked, over the running scene
    /// (see LeaderboardView).
    void ShowLeaderboard(const std::string& leaderboardId) override;

    /// The best `count` positive scores of `leaderboardId` (of every leaderboard when none is
    /// given), best first (ties: earliest first). Raises std::runtime_error when the database
    /// cannot be read (damaged, locked).
    std::vector<Entry> Best(int count,
                            const std::optional<std::string>& leaderboardId = std::nullopt) const;
    /// The latest positive score reported to `leaderboardId`: the player's last run. Raises
    /// as Best does.
    std::optional<Entry> LastRun(const std::string& leaderboardId) const;

private:
    struct Report {
        int64_t score;
        std::string leaderboardId;
        std::function<void(bool success)> done;
    };
    enum class Outcome { Stored, Locked, Failed };
    Outcome Write(const Report& report, bool retried = false);
    Outcome SetUp();
    void Open();
    void OpenToRead();
    // Moves the damaged database aside and opens a new one; raises when it cannot be moved.
    void StartAnew(const std::string& why);
    std::vector<Entry> Select(const char* order, int count,
                              const std::optional<std::string>& leaderboardId) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    bool signedIn_;
    bool ready_ = false;  // the table exists
    std::deque<Report> pending_;
    std::set<std::string> failuresLogged_;
};
