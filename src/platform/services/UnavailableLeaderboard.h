#pragma once
#include "platform/services/LeaderboardService.h"

/// The desktop leaderboard when its store cannot be opened (a read-only data folder, a folder
/// in the database's place): the local user as told, every report fails quietly (the cause
/// was logged once, when the store failed), and the view says the scores cannot be read. So
/// the leaderboard button still answers, and no scene load logs an error.
class UnavailableLeaderboard : public LeaderboardService {
public:
    explicit UnavailableLeaderboard(bool signedIn) : signedIn_(signedIn) {}

    bool LocalUserAuthenticated() const override { return signedIn_; }
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

private:
    bool signedIn_;
};
