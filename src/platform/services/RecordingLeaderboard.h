#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/LeaderboardService.h"

/// A leaderboard service for tests: the local user's signed-in state is set by the test,
/// every report is recorded, and each completion callback is called at once with the
/// outcome the test chose.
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

    bool signedIn = true;
    /// The success flag handed to completion callbacks.
    bool succeed = true;
    std::vector<Report> reports;
};
