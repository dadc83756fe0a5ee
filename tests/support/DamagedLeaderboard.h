#pragma once
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "platform/services/SqliteLeaderboard.h"

// A leaderboard database that opens and has its table, but whose rows are garbage: 300
// reports stored and folded from the log into the file, then every page after the first (the
// schema) overwritten here and there.
inline void MakeDamagedLeaderboard(const std::string& path) {
    {
        SqliteLeaderboard store(path, true);
        for (int i = 0; i < 300; ++i) store.ReportScore(i, std::string(100, 'x'), nullptr);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    for (std::streamoff at = 4096; at < size; at += 97) {
        f.seekp(at);
        f.put(static_cast<char>(0xA5));
    }
}
