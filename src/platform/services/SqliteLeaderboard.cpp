#include "platform/services/SqliteLeaderboard.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/LeaderboardView.h"
#include "platform/services/Storage.h"

namespace {
// Finalises a statement on every path.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

bool IsLock(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A file that is no database, or one whose pages do not hold together: no write can succeed.
bool IsDamage(int code) {
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

// Pages the write-ahead log may hold before a commit folds it into the file.
constexpr int kLogPages = 128;

// After each commit: a log of kLogPages pages or more is folded into the file and cut back to
// nothing. SQLite's own fold leaves the log at its length for the next write to start over
// from its beginning, but a connection opened afterwards (the next start's) cannot know the
// fold happened, so each start, with its one report, wrote at the log's end: the log grew by
// every start (about 8 KB each, 11 MB after some 1,300 starts) and each start read it all
// back. Where another program reads the file meanwhile, the log is folded but left as it is.
int FoldLongLog(void*, sqlite3* db, const char* name, int pages) {
    if (pages >= kLogPages)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return SQLITE_OK;
}

// Why the database at `path` did not open. SQLite says only "unable to open database file"
// for a path longer than it takes (512 characters here), which a deep data folder reaches.
std::string WhyNotOpened(sqlite3* db, const std::string& path) {
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs && path.size() + 2 >= static_cast<size_t>(vfs->mxPathname))
        why += " (its path has " + std::to_string(path.size()) + " characters; a database path " +
               "may have fewer than " + std::to_string(vfs->mxPathname) + ")";
    return why;
}
}  // namespace

SqliteLeaderboard::SqliteLeaderboard(const std::string& path, bool signedIn)
    : path_(path), signedIn_(signedIn) {
    // A database made now holds nothing yet that a power cut could take, so it is set up
    // without waiting for the disk; one cut short reads as damaged and is made anew.
    std::error_code ec;
    const bool fresh = !std::filesystem::exists(path_, ec) || std::filesystem::is_empty(path_, ec);
    Open();
    if (fresh) sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    Outcome o = SetUp();
    if (fresh) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (o == Outcome::Failed && IsDamage(sqlite3_errcode(db_))) {
        StartAnew(sqlite3_errmsg(db_));
        o = SetUp();
    }
    if (o == Outcome::Failed) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path + ": cannot set up the leaderboard database: " + why);
    }
}

SqliteLeaderboard::SqliteLeaderboard(const std::string& path, ReadOnly, bool signedIn)
    : path_(path), signedIn_(signedIn), ready_(true) {
    OpenToRead();
}

void SqliteLeaderboard::OpenToRead() {
    auto open = [&](const std::string& name, int flags) {
        sqlite3_close(db_);
        db_ = nullptr;
        int code = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | flags, nullptr);
        // The first read finds out whether the file and its log can be read at all.
        if (code == SQLITE_OK)
            code =
                sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        return code;
    };
    int code = open(path_, 0);
    // The write-ahead log's index (-shm) is made by the first reader when it is missing, as it
    // is once the log has been folded into the file and removed. In a folder that cannot be
    // written it cannot be made; with no log left to play back the file alone holds every
    // score, and nothing can change it there, so it is read as a file nothing changes.
    std::error_code ec;
    const std::string log = path_ + "-wal";
    const bool noLog =
        !std::filesystem::exists(log, ec) || std::filesystem::file_size(log, ec) == 0;
    if (code != SQLITE_OK && noLog && std::filesystem::is_regular_file(path_, ec)) {
        // A URI, so every byte of the path that could mean something in one is escaped.
        std::string uri = "file:";
        for (unsigned char ch : path_) {
            if (std::isalnum(ch) || std::strchr("/-._~", ch)) {
                uri += static_cast<char>(ch);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", ch);
                uri += hex;
            }
        }
        code = open(uri + "?immutable=1", SQLITE_OPEN_URI);
    }
    if (code != SQLITE_OK) {
        std::string why = WhyNotOpened(db_, path_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path_ + ": cannot read the leaderboard database: " + why);
    }
}

void SqliteLeaderboard::Open() {
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
        std::string why = WhyNotOpened(db_, path_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path_ + ": cannot open the leaderboard database: " + why);
    }
    // No waiting inside a frame: a lock is met by the queue instead.
    sqlite3_busy_timeout(db_, 0);
    // With the write-ahead log (set in SetUp), a report is flushed to disk at checkpoints
    // instead of at every commit: a stored score survives the program's crash, and only a
    // power cut may lose the last ones, never damage the file.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The log stays for the next start instead of being folded into the file at close: the
    // close then flushes nothing, and the next start's report appends to it without a flush
    // either. The fold comes once the log holds kLogPages pages (about one start in fifty),
    // which keeps the log under about half a megabyte.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_hook(db_, FoldLongLog, nullptr);
}

void SqliteLeaderboard::StartAnew(const std::string& why) {
    sqlite3_close(db_);
    db_ = nullptr;
    ready_ = false;
    // The damaged file is kept, as a damaged save is, in case its scores matter to someone;
    // its journal goes with it, so it cannot be played back into the new database.
    const std::string stamp = Clock::FileStamp(Clock::Now());
    const storage::WriteResult aside = storage::KeepAside(path_, stamp, kDamagedKept);
    if (!aside) {
        Open();
        throw std::runtime_error(path_ + ": the leaderboard database is damaged (" + why +
                                 ") and cannot be moved aside: " + aside.error);
    }
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        std::error_code ec;
        if (std::filesystem::exists(path_ + companion, ec))
            storage::KeepAside(path_ + companion, stamp, kDamagedKept);
    }
    Log::Error(path_ + ": the leaderboard database is damaged (" + why + "); kept aside as " +
               aside.cause + ", starting anew");
    Open();
}

SqliteLeaderboard::~SqliteLeaderboard() {
    if (!pending_.empty())
        Log::Error(path_ + ": " + std::to_string(pending_.size()) +
                   " leaderboard reports not stored: the database stayed locked");
    sqlite3_close(db_);
}

SqliteLeaderboard::Outcome SqliteLeaderboard::SetUp() {
    // A write-ahead log keeps the disk flushes off each report. The mode stays with the file;
    // where it cannot be had (a file system without shared memory) the journal stays as it was.
    int code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (IsLock(code)) return Outcome::Locked;
    const char* schema =
        "CREATE TABLE IF NOT EXISTS scores ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " leaderboard TEXT NOT NULL,"
        " score INTEGER NOT NULL,"
        " reported_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')))";
    code = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr);
    ready_ = code == SQLITE_OK;
    if (ready_) return Outcome::Stored;
    return IsLock(code) ? Outcome::Locked : Outcome::Failed;
}

SqliteLeaderboard::Outcome SqliteLeaderboard::Write(const Report& r, bool retried) {
    if (!ready_) {
        if (Outcome o = SetUp(); o != Outcome::Stored) return o;
    }
    Statement st;
    int code = sqlite3_prepare_v2(db_, "INSERT INTO scores (leaderboard, score) VALUES (?1, ?2)",
                                  -1, &st.s, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_bind_text(st.s, 1, r.leaderboardId.c_str(),
                                 static_cast<int>(r.leaderboardId.size()), SQLITE_TRANSIENT);
    if (code == SQLITE_OK) code = sqlite3_bind_int64(st.s, 2, r.score);
    if (code == SQLITE_OK) code = sqlite3_step(st.s);
    if (code == SQLITE_DONE) return Outcome::Stored;
    if (IsLock(code)) return Outcome::Locked;
    if (IsDamage(code) && !retried) {
        try {
            StartAnew(sqlite3_errmsg(db_));
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return Outcome::Failed;
        }
        return Write(r, true);
    }
    // Once per cause: a read-only folder or a full disk refuses every report alike, one at
    // each scene load.
    const std::string why = sqlite3_errmsg(db_);
    if (failuresLogged_.insert(why).second) Log::Error("leaderboard report failed: " + why);
    return Outcome::Failed;
}

void SqliteLeaderboard::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool success)> done) {
    Report report{score, leaderboardId, std::move(done)};
    // Behind queued reports, a new one waits its turn so the store keeps their order.
    Outcome o = pending_.empty() ? Write(report) : Outcome::Locked;
    if (o == Outcome::Locked) {
        if (pending_.empty()) Log::Debug(path_ + ": the leaderboard is locked; the report waits");
        pending_.push_back(std::move(report));
        return;
    }
    if (report.done) report.done(o == Outcome::Stored);
}

void SqliteLeaderboard::WritePending() {
    while (!pending_.empty()) {
        Outcome o = Write(pending_.front());
        if (o == Outcome::Locked) return;
        Report done = std::move(pending_.front());
        pending_.pop_front();
        if (done.done) done.done(o == Outcome::Stored);
    }
}

bool SqliteLeaderboard::FlushPending(int milliseconds) {
    if (pending_.empty()) return true;
    // The first write waits for the lock; once it is gone the rest go through at once, and
    // a write that still finds it stops the flush.
    sqlite3_busy_timeout(db_, milliseconds);
    WritePending();
    sqlite3_busy_timeout(db_, 0);
    return pending_.empty();
}

std::vector<SqliteLeaderboard::Entry> SqliteLeaderboard::Select(
    const char* order, int count, const std::optional<std::string>& leaderboardId) const {
    std::vector<Entry> rows;
    Statement st;
    const std::string sql = std::string(
                                "SELECT id, leaderboard, score, reported_at FROM scores"
                                " WHERE score > 0 AND (?2 IS NULL OR leaderboard = ?2) ORDER BY ") +
                            order + " LIMIT ?1";
    int code = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr);
    if (code == SQLITE_OK) code = sqlite3_bind_int(st.s, 1, count);
    if (code == SQLITE_OK && leaderboardId)
        code = sqlite3_bind_text(st.s, 2, leaderboardId->c_str(),
                                 static_cast<int>(leaderboardId->size()), SQLITE_TRANSIENT);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(st.s);
        if (code != SQLITE_ROW) break;
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st.s, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "",
                               static_cast<size_t>(sqlite3_column_bytes(st.s, col)));
        };
        rows.push_back(
            {sqlite3_column_int64(st.s, 0), text(1), sqlite3_column_int64(st.s, 2), text(3)});
    }
    // Anything but the end of the rows is damage (or a lock), never "no more scores".
    if (code != SQLITE_DONE)
        throw std::runtime_error(path_ +
                                 ": cannot read the leaderboard database: " + sqlite3_errmsg(db_));
    return rows;
}

std::vector<SqliteLeaderboard::Entry> SqliteLeaderboard::Best(
    int count, const std::optional<std::string>& leaderboardId) const {
    return Select("score DESC, id ASC", count, leaderboardId);
}

std::optional<SqliteLeaderboard::Entry> SqliteLeaderboard::LastRun(
    const std::string& leaderboardId) const {
    std::vector<Entry> last = Select("id DESC", 1, leaderboardId);
    if (last.empty()) return std::nullopt;
    return last.front();
}

void SqliteLeaderboard::ShowLeaderboard(const std::string& leaderboardId) {
    LeaderboardView::Board board;
    try {
        board.best = Best(LeaderboardView::kRows, leaderboardId);
        board.lastRun = LastRun(leaderboardId);
    } catch (const std::exception& e) {
        // The view says the scores cannot be read; the log says why.
        Log::Error(e.what());
        board.readable = false;
    }
    LeaderboardView::Open(std::move(board));
}
