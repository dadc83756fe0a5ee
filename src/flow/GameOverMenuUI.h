/*
 * Groups pointers to the game-over widgets, null until they are filled through DescribeFields. The
 * struct has no destructor and does not free them.
 */
#pragma once
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Game-over widgets as the scene wires them (no behaviour reads them).
struct GameOverMenuUI {
    Image* gameOverStarImage = nullptr;
    Image* gameOverTimeImage = nullptr;
    Image* shareImage = nullptr;
    Image* retryBtnImage = nullptr;
    Image* homeImage = nullptr;
    Image* rateImage = nullptr;
    Text* gameOverStarPointText = nullptr;
    Text* gameOverTimePointText = nullptr;
    // Not the label GameOver writes: that one is P_GuiManager::gameOverScore.
    Text* gameOverScoreText = nullptr;
    Text* gameOverBestScoreText = nullptr;

    static void DescribeFields(FieldList<GameOverMenuUI>& f);
};
