#pragma once
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Main-menu widgets as the scene wires them. Only soundImage is read by code: its sprite
// shows whether the music is on.
struct MainMenuUI {
    Image* mainMenuBG = nullptr;
    Image* titleImage = nullptr;
    Image* playImage = nullptr;
    Image* leaderboardBtnImage = nullptr;
    Image* soundImage = nullptr;
    Image* moreStarsBtn = nullptr;
    Image* starImage = nullptr;
    Image* facebookBtn = nullptr;
    Image* twitterBtn = nullptr;
    Text* starText = nullptr;

    static void DescribeFields(FieldList<MainMenuUI>& f);
};
