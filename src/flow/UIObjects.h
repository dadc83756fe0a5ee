#pragma once
#include <vector>

#include "flow/GameMenuUI.h"
#include "flow/GameOverMenuUI.h"
#include "flow/MainMenuUI.h"
#include "flow/ShopMenuUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Text.h"

class ManageVariables;

// Scene singleton that plays the click of every menu button and carries the scene's
// references to the menus' widgets. Needs an AudioSource on its own object.
class UIObjects : public Component {
public:
    static inline Ref<UIObjects> instance;

private:
    // The audio source of this object, fetched at creation.
    AudioSource* audioS = nullptr;
    // The click, taken from the configuration at start (empty before that).
    AudioClip* buttonClick = nullptr;

public:
    ManageVariables* vars = nullptr;
    MainMenuUI mainMenuUI;
    ShopMenuUI shopMenuUI;
    GameMenuUI gameMenuUI;
    GameOverMenuUI gameOverMenuUI;
    std::vector<Text*> mainFont;
    std::vector<Text*> secondFont;

    // Plays the click once, over any click still sounding.
    void ButtonPress();

    static void DescribeFields(FieldList<UIObjects>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
};
