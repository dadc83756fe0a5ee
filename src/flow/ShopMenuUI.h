#pragma once
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Shop widgets as the scene wires them (no behaviour reads them).
struct ShopMenuUI {
    Image* buyBtnBG = nullptr;
    Image* starImage = nullptr;
    Text* starPriceText = nullptr;

    static void DescribeFields(FieldList<ShopMenuUI>& f);
};
