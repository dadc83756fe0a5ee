/*
 * Pairs the main-menu widget pointers with their data names.
 */
#include "flow/MainMenuUI.h"

#include "platform/core/FieldCodec.h"

void MainMenuUI::DescribeFields(FieldList<MainMenuUI>& f) {
    f.Field("mainMenuBG", &MainMenuUI::mainMenuBG);
    f.Field("titleImage", &MainMenuUI::titleImage);
    f.Field("playImage", &MainMenuUI::playImage);
    f.Field("leaderboardBtnImage", &MainMenuUI::leaderboardBtnImage);
    // ApplySound in P_GuiManager requires this image when the scene starts, so a scene with that
    // manager has to wire it.
    f.Field("soundImage", &MainMenuUI::soundImage);
    f.Field("moreStarsBtn", &MainMenuUI::moreStarsBtn);
    f.Field("starImage", &MainMenuUI::starImage);
    f.Field("facebookBtn", &MainMenuUI::facebookBtn);
    f.Field("twitterBtn", &MainMenuUI::twitterBtn);
    f.Field("starText", &MainMenuUI::starText);
}
