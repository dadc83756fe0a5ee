/*
 * Sends the current score to the leaderboard after a scene load, or on demand for a run that has
 * ended. Both paths go through ReportScore, which checks the sign-in, sends the score and tallies
 * the outcome in ServicesReport once the service answers. OnEnable must have loaded vars before a
 * score is sent or the leaderboard is opened.
 */
#include "services/GooglePlayManager.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"
#include "platform/core/Singleton.h"
#include "platform/services/LeaderboardService.h"
#include "progress/GameManager.h"
#include "services/ServicesReport.h"

GooglePlayManager::GooglePlayManager(const GooglePlayManager& other)
    : Component(other), vars(other.vars) {}

void GooglePlayManager::DescribeFields(FieldList<GooglePlayManager>& f) {
    f.Invokable("OpenLeaderboardsScore", &GooglePlayManager::OpenLeaderboardsScore);
}

void GooglePlayManager::OnCreate() {
    MakeInstance();
}

void GooglePlayManager::MakeInstance() {
    RegisterSingleton(singleton, *this, SingletonLifetime::Persistent);
}

void GooglePlayManager::OnEnable() {
    vars = LoadManageVariables();
    Engine::Current().SubscribeSceneLoaded(*this, [this] { OnLevelFinishedLoading(); });
}

void GooglePlayManager::OnLevelFinishedLoading() {
    ReportScore(GameManager::instance->currentScore);
}

void GooglePlayManager::ReportEndedRun() {
    GameManager* gm = GameManager::instance.get();
    // The isGameOver test keeps an unfinished run from being reported.
    if (gm && gm->isGameOver) ReportScore(gm->currentScore);
}

void GooglePlayManager::ReportScore(int32_t score) {
    LeaderboardService& service = LeaderboardService::Current();
    if (!service.LocalUserAuthenticated()) return;
    // Calling an empty std::function throws, so one that does nothing is put in first. The lambda
    // below holds its own copy and does not touch this object when a late answer comes.
    if (!onScoreReported) onScoreReported = [](bool) {};
    // Counted when the outcome is known: a store that is busy answers on a later frame.
    service.ReportScore(static_cast<int64_t>(score), Required(vars, "vars").leaderBoardID,
                        [done = onScoreReported](bool success) {
                            if (success)
                                ++ServicesReport::Get().leaderboardReports;
                            else
                                ++ServicesReport::Get().leaderboardFailures;
                            done(success);
                        });
}

void GooglePlayManager::OpenLeaderboardsScore() {
    LeaderboardService::Current().ShowLeaderboard(Required(vars, "vars").leaderBoardID);
}
