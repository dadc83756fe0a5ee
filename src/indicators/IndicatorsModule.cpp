/*
 * Connects the indicators to the engine: registers three component classes under the names given
 * here and adds a report writer for the star, pick-up and indicator counts.
 */
#include "indicators/IndicatorsModule.h"

#include "indicators/P_PickUpController.h"
#include "indicators/P_PointController.h"
#include "indicators/P_SignController.h"
#include "indicators/SignControl.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterIndicatorsModule() {
    ComponentRegistry::Register<P_SignController>("P_SignController");
    ComponentRegistry::Register<P_PointController>("P_PointController");
    ComponentRegistry::Register<P_PickUpController>("P_PickUpController");
    // The counts are fetched when the writer runs, not at registration.
    Report::AddWriter([](nlohmann::json& r) {
        r["starsPlaced"] = StarsPlaced();
        r["starsCollected"] = StarsCollected();
        r["pickUpsPlaced"] = PickUpsPlaced();
        r["pickUpsTaken"] = PickUpsTaken();
        r["indicatorsShown"] = IndicatorsShown();
    });
}
