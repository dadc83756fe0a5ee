#include "config/ConfigModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterConfigModule() {}
