#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"

class HouseAdSdk;
class SqliteLeaderboard;
class UnavailableLeaderboard;
class DesktopJavaBridge;

/// The platform services of the desktop program, installed for as long as this lives: the
/// house ads, the leaderboard stored in `dataDir`/leaderboard.db (signed in unless
/// --signed-out) and the desktop Java bridge (its clipboard is the backend's host). Added to
/// the engine as a system, it hands the leaderboard's queued reports to the store once a frame.
class DesktopServices : public EngineSystem {
public:
    /// A leaderboard database that cannot be opened is logged once; the game plays on with it
    /// opened to read only (its scores shown, reports refused) where it can still be read,
    /// else with an UnavailableLeaderboard in its place.
    DesktopServices(const std::string& dataDir, bool signedIn);
    ~DesktopServices() override;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    HouseAdSdk& ads() { return *ads_; }
    /// The leaderboard store, or nullptr when it could not be opened.
    SqliteLeaderboard* leaderboard() { return leaderboard_.get(); }

    /// Tries the reports that met a locked store again, without waiting.
    void Present() override;
    /// At exit, while the engine still runs: one bounded wait for queued reports.
    void FinishReports();
    /// How long FinishReports waits for a locked store, in milliseconds.
    static constexpr int kExitWaitMs = 1000;

    /// `contrail --leaderboard`: prints the best ten stored scores, one per line, to stdout.
    /// Reads only, so it also lists a folder that cannot be written; returns the exit status
    /// (2 when the database cannot be read).
    static int PrintLeaderboard(const std::string& dataDir);
    static std::string LeaderboardPath(const std::string& dataDir);

private:
    std::unique_ptr<HouseAdSdk> ads_;
    std::unique_ptr<SqliteLeaderboard> leaderboard_;
    std::unique_ptr<UnavailableLeaderboard> unavailable_;
    std::unique_ptr<DesktopJavaBridge> bridge_;
};
