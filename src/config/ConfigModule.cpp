/*
 * Makes ManageVariables known to the data asset registry by name.
 */
#include "config/ConfigModule.h"

#include "config/ManageVariables.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterConfigModule() {
    DataAssetRegistry::Register<ManageVariables>("ManageVariables");
}
