/*
 * Ties the shop widgets' field names in the scene to the struct's members.
 */
#include "flow/ShopMenuUI.h"

#include "platform/core/FieldCodec.h"

void ShopMenuUI::DescribeFields(FieldList<ShopMenuUI>& f) {
    f.Field("buyBtnBG", &ShopMenuUI::buyBtnBG);
    f.Field("starImage", &ShopMenuUI::starImage);
    f.Field("starPriceText", &ShopMenuUI::starPriceText);
}
