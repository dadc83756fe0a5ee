#pragma once
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// In-run widgets as the scene wires them (no behaviour reads them).
struct GameMenuUI {
    Image* starImage = nullptr;
    Text* timeText = nullptr;
    Text* starCountText = nullptr;

    static void DescribeFields(FieldList<GameMenuUI>& f);
};
