#include "shop/ShopModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"

void RegisterShopModule() {}
