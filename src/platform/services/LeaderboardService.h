#pragma once
#include <cstdint>
#include <functional>
#include <string>

/// The leaderboard service as the game sees it: a local user who may be signed in, and score
/// reports. One is installed for the program (the desktop store, or a recording one in tests).
class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;
    /// Whether the local user is signed in (authenticated).
    virtual bool LocalUserAuthenticated() const = 0;
    /// Reports `score` to the leaderboard `leaderboardId`; `done` receives the outcome.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    /// Shows the platform's own view of the leaderboard `leaderboardId` (its best scores).
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;

    /// The installed service; raises std::logic_error when none is installed.
    static LeaderboardService& Current();
    /// Installs `service` (not owned; nullptr uninstalls).
    static void Install(LeaderboardService* service);
};
