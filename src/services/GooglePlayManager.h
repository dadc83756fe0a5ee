#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"

// Reports the last run's score to the configured leaderboard after every scene load, when
// the leaderboard's local user is signed in. A persistent singleton on `singleton`.
class GooglePlayManager : public Component {
public:
    GooglePlayManager() = default;
    // A copy makes its own callback when it first reports.
    GooglePlayManager(const GooglePlayManager& other);

    ManageVariables* vars = nullptr;

    static inline Ref<GooglePlayManager> singleton;

    // The leaderboard button's action: the service shows its view of the configured
    // leaderboard (on desktop, the local best ten).
    void OpenLeaderboardsScore();
    // At the program's end: a run that has ended is reported as the next scene load would
    // have reported it. A window closed on the game-over panel loads no scene again, and the
    // run would be lost to the leaderboard.
    void ReportEndedRun();

    static void DescribeFields(FieldList<GooglePlayManager>& f);

private:
    void OnCreate() override;
    void OnEnable() override;

    void MakeInstance();
    void OnLevelFinishedLoading();
    void ReportScore(int32_t score);

    // Made on the first report sent and handed to every later one; the outcome is ignored.
    std::function<void(bool success)> onScoreReported;
};
