#include "services/ServicesModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"
#include "services/AdsManager.h"
#include "services/GooglePlayManager.h"
#include "services/InterstitialPacer.h"
#include "services/LeaderboardiOSManager.h"
#include "services/ServicesReport.h"
#include "services/ShareScreenShot.h"

void RegisterServicesModule() {
    ComponentRegistry::Register<AdsManager>("AdsManager");
    ComponentRegistry::Register<InterstitialPacer>("InterstitialPacer");
    ComponentRegistry::Register<GooglePlayManager>("GooglePlayManager");
    ComponentRegistry::Register<LeaderboardiOSManager>("LeaderboardiOSManager");
    ComponentRegistry::Register<ShareScreenShot>("ShareScreenShot");
    Report::AddWriter([](nlohmann::json& r) {
        r["bannerRequests"] = ServicesReport::bannerRequests;
        r["interstitialRequests"] = ServicesReport::interstitialRequests;
        r["interstitialsShown"] = ServicesReport::interstitialsShown;
        r["leaderboardReports"] = ServicesReport::leaderboardReports;
        r["leaderboardFailures"] = ServicesReport::leaderboardFailures;
        r["sharesStarted"] = ServicesReport::sharesStarted;
        r["lastScreenshot"] = ServicesReport::lastScreenshot;
    });
}
