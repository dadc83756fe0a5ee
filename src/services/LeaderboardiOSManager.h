#pragma once
#include <cstdint>
#include <string>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"

// The leaderboard of the other mobile platform. This build reports nothing there: apart
// from taking the leaderboard id from the configuration, every operation does nothing.
// A persistent singleton.
class LeaderboardiOSManager : public Component {
private:
    std::string leaderBoardID = "PROVIDE_YOUR_LEADERBOARD_ID_HERE";

public:
    ManageVariables* vars = nullptr;

    static inline Ref<LeaderboardiOSManager> instance;

    static void AuthenticateToGameCenter();
    static void ReportScore(int64_t score, const std::string& leaderboardID);
    void ShowLeaderboard();

    const std::string& LeaderBoardID() const { return leaderBoardID; }

    static void DescribeFields(FieldList<LeaderboardiOSManager>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    void MakeInstance();
    void OnLevelFinishedLoading();
};
