/*
 * Takes the leaderboard id from the configuration and otherwise does nothing: the scene-load,
 * sign-in, score and show methods have empty bodies. OnEnable must load vars before OnStart reads
 * it.
 */
#include "services/LeaderboardiOSManager.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"
#include "platform/core/Singleton.h"

void LeaderboardiOSManager::DescribeFields(FieldList<LeaderboardiOSManager>& f) {
    f.Invokable("ShowLeaderboard", &LeaderboardiOSManager::ShowLeaderboard);
}

void LeaderboardiOSManager::OnCreate() {
    MakeInstance();
}

void LeaderboardiOSManager::MakeInstance() {
    RegisterSingleton(instance, *this, SingletonLifetime::Persistent);
}

void LeaderboardiOSManager::OnEnable() {
    vars = LoadManageVariables();
    Engine::Current().SubscribeSceneLoaded(*this, [this] { OnLevelFinishedLoading(); });
}

void LeaderboardiOSManager::OnStart() {
    // Until this runs, LeaderBoardID() returns the member's initial text.
    leaderBoardID = Required(vars, "vars").leaderBoardID;
}

void LeaderboardiOSManager::OnLevelFinishedLoading() {}

void LeaderboardiOSManager::AuthenticateToGameCenter() {}

void LeaderboardiOSManager::ReportScore(int64_t, const std::string&) {}

void LeaderboardiOSManager::ShowLeaderboard() {}
