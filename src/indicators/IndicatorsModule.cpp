#include "indicators/IndicatorsModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterIndicatorsModule() {}
