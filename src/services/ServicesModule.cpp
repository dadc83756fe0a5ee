#include "services/ServicesModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterServicesModule() {}
