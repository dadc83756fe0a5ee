/*
 * Calls the register function of the platform and of each game module in a fixed order, once per
 * process.
 */
#include "app/GameModules.h"

#include "config/ConfigModule.h"
#include "flight/FlightModule.h"
#include "flow/FlowModule.h"
#include "indicators/IndicatorsModule.h"
#include "platform/PlatformModule.h"
#include "progress/ProgressModule.h"
#include "services/ServicesModule.h"
#include "shop/ShopModule.h"
#include "threats/ThreatsModule.h"

void RegisterGameModules() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so a nested call made during registration would return at once.
    done = true;
    RegisterPlatformModule();
    RegisterConfigModule();
    RegisterProgressModule();
    RegisterFlowModule();
    RegisterFlightModule();
    RegisterThreatsModule();
    RegisterIndicatorsModule();
    RegisterShopModule();
    RegisterServicesModule();
}
