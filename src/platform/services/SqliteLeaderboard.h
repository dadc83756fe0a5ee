#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/LeaderboardService.h"

struct sqlite3;

/// The desktop leaderboard: every report is kept in an SQLite database (prepared statements
/// with bound values only). The local user is signed in unless told otherwise.
class SqliteLeaderboard : public LeaderboardService {
public:
    struct Entry {
        std::string leaderboardId;
        int64_t score;
        std::string reportedAt;  ///< local time, "YYYY-MM-DD HH:MM:SS"
    };

    /// Opens (creating if needed) the database at `path`; raises std::runtime_error when it
    /// cannot be opened.
    SqliteLeaderboard(const std::string& path, bool signedIn);
    ~SqliteLeaderboard() override;
    SqliteLeaderboard(const SqliteLeaderboard&) = delete;
    SqliteLeaderboard& operator=(const SqliteLeaderboard&) = delete;

    bool LocalUserAuthenticated() const override { return signedIn_; }
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;

    /// The best `count` scores over every leaderboard, best first (ties: earliest first).
    std::vector<Entry> Best(int count) const;

private:
    sqlite3* db_ = nullptr;
    bool signedIn_;
};
