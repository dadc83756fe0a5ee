#include "flow/FlowModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterFlowModule() {}
