#pragma once
#include <string>

// What the platform services did since the program started, for the run report.
struct ServicesReport {
    static inline int bannerRequests = 0;
    static inline int interstitialRequests = 0;
    static inline int interstitialsShown = 0;
    static inline int leaderboardReports = 0;   ///< reports the leaderboard stored
    static inline int leaderboardFailures = 0;  ///< reports it refused
    static inline int sharesStarted = 0;
    static inline std::string lastScreenshot;

    static void Reset() {
        bannerRequests = interstitialRequests = interstitialsShown = 0;
        leaderboardReports = leaderboardFailures = sharesStarted = 0;
        lastScreenshot.clear();
    }
};
