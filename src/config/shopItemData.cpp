/*
 * Pairs the picture and price of a skin with their data names.
 */
#include "config/shopItemData.h"

#include "platform/core/FieldCodec.h"

void shopItemData::DescribeFields(FieldList<shopItemData>& f) {
    f.Field("carSprite", &shopItemData::carSprite);
    f.Field("carPrice", &shopItemData::carPrice);
}
