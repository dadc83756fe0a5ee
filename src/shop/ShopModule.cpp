/*
 * Enters ShopManager in the component registry under its own name.
 */
#include "shop/ShopModule.h"

#include "platform/core/ComponentClass.h"
#include "shop/ShopManager.h"

void RegisterShopModule() {
    ComponentRegistry::Register<ShopManager>("ShopManager");
}
