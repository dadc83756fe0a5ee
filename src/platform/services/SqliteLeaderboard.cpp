#include "platform/services/SqliteLeaderboard.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace {
// Finalises a statement on every path.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

SqliteLeaderboard::SqliteLeaderboard(const std::string& path, bool signedIn) : signedIn_(signedIn) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path + ": cannot open the leaderboard database: " + why);
    }
    sqlite3_busy_timeout(db_, 2000);
    const char* schema =
        "CREATE TABLE IF NOT EXISTS scores ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " leaderboard TEXT NOT NULL,"
        " score INTEGER NOT NULL,"
        " reported_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')))";
    char* error = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path + ": cannot set up the leaderboard database: " + why);
    }
}

SqliteLeaderboard::~SqliteLeaderboard() {
    sqlite3_close(db_);
}

void SqliteLeaderboard::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool success)> done) {
    Statement st;
    bool ok =
        sqlite3_prepare_v2(db_, "INSERT INTO scores (leaderboard, score) VALUES (?1, ?2)", -1,
                           &st.s, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(st.s, 1, leaderboardId.c_str(), static_cast<int>(leaderboardId.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_int64(st.s, 2, score) == SQLITE_OK && sqlite3_step(st.s) == SQLITE_DONE;
    if (!ok) Log::Error(std::string("leaderboard report failed: ") + sqlite3_errmsg(db_));
    if (done) done(ok);
}

std::vector<SqliteLeaderboard::Entry> SqliteLeaderboard::Best(int count) const {
    std::vector<Entry> best;
    Statement st;
    if (sqlite3_prepare_v2(db_,
                           "SELECT leaderboard, score, reported_at FROM scores"
                           " ORDER BY score DESC, id ASC LIMIT ?1",
                           -1, &st.s, nullptr) != SQLITE_OK ||
        sqlite3_bind_int(st.s, 1, count) != SQLITE_OK)
        return best;
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st.s, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "",
                               static_cast<size_t>(sqlite3_column_bytes(st.s, col)));
        };
        best.push_back({text(0), sqlite3_column_int64(st.s, 1), text(2)});
    }
    return best;
}
