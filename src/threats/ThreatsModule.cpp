#include "threats/ThreatsModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterThreatsModule() {}
