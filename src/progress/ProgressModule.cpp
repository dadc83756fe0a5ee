#include "progress/ProgressModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterProgressModule() {}
