#pragma once
#include <string>

#include "platform/core/Engine.h"

/// What the platform services did in this run, for the run report.
struct ServicesReport {
    int bannerRequests = 0;
    int interstitialRequests = 0;
    int interstitialsShown = 0;
    int leaderboardReports = 0;   ///< reports the leaderboard stored
    int leaderboardFailures = 0;  ///< reports it refused
    int sharesStarted = 0;
    std::string lastScreenshot;

    /// This run's tally (kept in the engine's run report).
    static ServicesReport& Get() { return Engine::Current().report().Get<ServicesReport>(); }
};
