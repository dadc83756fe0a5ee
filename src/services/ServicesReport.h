#pragma once
#include <string>

// What the platform services did since the program started, for the run report.
struct ServicesReport {
    static inline int bannerRequests = 0;
    static inline int interstitialRequests = 0;
    static inline int interstitialsShown = 0;
    static inline int leaderboardReports = 0;
    static inline int sharesStarted = 0;
    static inline std::string lastScreenshot;

    static void Reset() {
        bannerRequests = interstitialRequests = interstitialsShown = 0;
        leaderboardReports = sharesStarted = 0;
        lastScreenshot.clear();
    }
};
