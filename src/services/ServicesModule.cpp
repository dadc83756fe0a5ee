/*
 * Registers the service components by name and adds one writer that puts the services' counters
 * and the last screenshot's path into the run report. The services update the tally as they work;
 * the writer only reads it.
 */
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
        // The tally is fetched when the writer runs, not when it is registered, so the report
        // shows the values of that moment.
        r["bannerRequests"] = ServicesReport::Get().bannerRequests;
        r["interstitialRequests"] = ServicesReport::Get().interstitialRequests;
        r["interstitialsShown"] = ServicesReport::Get().interstitialsShown;
        r["leaderboardReports"] = ServicesReport::Get().leaderboardReports;
        r["leaderboardFailures"] = ServicesReport::Get().leaderboardFailures;
        r["sharesStarted"] = ServicesReport::Get().sharesStarted;
        r["lastScreenshot"] = ServicesReport::Get().lastScreenshot;
    });
}
