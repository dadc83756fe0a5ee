#pragma once
#include <cstdint>

#include "platform/core/FieldList.h"
#include "platform/render/Sprite.h"

// One skin sold in the shop: its picture in the carousel and its price in stars.
struct shopItemData {
    Sprite* carSprite = nullptr;
    int32_t carPrice = 0;

    static void DescribeFields(FieldList<shopItemData>& f);
    // A negative price would pay the player for buying.
    void Validate(LoadContext& ctx) const {
        if (carPrice >= 0) return;
        ctx.field += ".carPrice";
        ctx.Fail("a price cannot be negative");
    }
};
