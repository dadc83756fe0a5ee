#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/LeaderboardService.h"

/// A leaderboard service for tests: the local user's signed-in state is set by the test,
/// every report and every view asked for is recorded, and each completion callback is called at
/// once with the outcome the test chose.
class RecordingLeaderboard : public LeaderboardService {
public:
    struct Report {
        int64_t score;
        std::string leaderboardId;
        bool operator==(const Report&) const = default;
    };

    bool LocalUserAuthenticated() const override { return signedIn; }
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override {
        reports.push_back({score, leaderboardId});
        if (done) done(succeed);
    }
    void ShowLeaderboard(const std::string& leaderboardId) override {
        shown.push_back(leaderboardId);
    }

    bool signedIn = true;
    /// The success flag handed to completion callbacks.
    bool succeed = true;
    std::vector<Report> reports;
    /// The leaderboards whose view was asked for, oldest first.
    std::vector<std::string> shown;
};
