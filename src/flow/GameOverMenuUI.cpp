/*
 * Pairs the game-over widget pointers with their data names.
 */
#include "flow/GameOverMenuUI.h"

#include "platform/core/FieldCodec.h"

// The quoted names stand apart from the member names, so renaming a member leaves the data valid
// as long as its string is kept.
void GameOverMenuUI::DescribeFields(FieldList<GameOverMenuUI>& f) {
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
