#include "flight/FlightModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterFlightModule() {}
