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
    Text* gameOverScoreText = nullptr;
    Text* gameOverBestScoreText = nullptr;

    static void DescribeFields(FieldList<GameOverMenuUI>& f) {
        f.Field("gameOverStarImage", &GameOverMenuUI::gameOverStarImage);
        f.Field("gameOverTimeImage", &GameOverMenuUI::gameOverTimeImage);
        f.Field("shareImage", &GameOverMenuUI::shareImage);
        f.Field("retryBtnImage", &GameOverMenuUI::retryBtnImage);
        f.Field("homeImage", &GameOverMenuUI::homeImage);
        f.Field("rateImage", &GameOverMenuUI::rateImage);
        f.Field("gameOverStarPointText", &GameOverMenuUI::gameOverStarPointText);
        f.Field("gameOverTimePointText", &GameOverMenuUI::gameOverTimePointText);
        f.Field("gameOverScoreText", &GameOverMenuUI::gameOverScoreText);
        f.Field("gameOverBestScoreText", &GameOverMenuUI::gameOverBestScoreText);
    }
};
