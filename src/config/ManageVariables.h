#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/shopItemData.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"
#include "platform/render/Sprite.h"

// The game's shared configuration: assets, shop skins and prices, ad and leaderboard ids,
// links and ad pacing. One read-only record, shipped as the resource
// "ManageVariablesContainer" and shared by every component that keeps it in `vars`.
// Several pictures, colours and switches are carried for the authors only; no code reads them.
class ManageVariables : public DataAsset {
public:
    // The shop's skins; the position in the list is the skin number the save file uses.
    std::vector<shopItemData> cars;
    Sprite* mainMenuBg = nullptr;
    Sprite* titleImg = nullptr;
    Sprite* playImg = nullptr;
    Sprite* leaderboardImg = nullptr;
    // Shown while the music is off.
    Sprite* soundOnImg = nullptr;
    // Shown while the music is on.
    Sprite* soundOffImg = nullptr;
    Sprite* moreStarImg = nullptr;
    Sprite* starImg = nullptr;
    Sprite* facebookImg = nullptr;
    Sprite* twitterImg = nullptr;
    Sprite* buyBtnBG = nullptr;
    Sprite* gameOverTimeImg = nullptr;
    Sprite* shareImg = nullptr;
    Sprite* retryImg = nullptr;
    Sprite* homeImg = nullptr;
    Sprite* rateImg = nullptr;
    Rgba32 gameOverScoreTextColor;
    Rgba32 gameOverBestScoreTextColor;
    Rgba32 inGameTimeTextColor;
    Rgba32 inGameStarTextColor;
    Rgba32 starPriceTextColor;
    Rgba32 starTextColor;
    Rgba32 gameOverStarPointTextColor;
    Rgba32 gameOverTimePointTextColor;
    Sprite* speedPowerUp = nullptr;
    Sprite* shieldPowerUp = nullptr;
    Sprite* smallMissile = nullptr;
    Sprite* mediumMissile = nullptr;
    Sprite* fastMissile = nullptr;
    Sprite* straightMissile = nullptr;
    Sprite* cloud1 = nullptr;
    Sprite* cloud2 = nullptr;
    Sprite* cloud3 = nullptr;
    Sprite* cloud4 = nullptr;
    Sprite* missileSign = nullptr;
    Sprite* starSign = nullptr;
    Sprite* starSprite = nullptr;
    Sprite* pickUpsSign = nullptr;
    Texture* explosionEffect = nullptr;
    AudioClip* buttonSound = nullptr;
    AudioClip* enemyCarSound = nullptr;
    AudioClip* enemyExplosionSound = nullptr;
    AudioClip* carExplosionSound = nullptr;
    AudioClip* carSound = nullptr;
    AudioClip* pickUpSound = nullptr;
    std::string adMobInterstitialID;
    std::string admobAppID;
    std::string adMobBannerID;
    // Store page: opened by the rate button and appended to the share message.
    std::string rateButtonUrl;
    std::string leaderBoardID;
    // Social page id, appended to "fb://page/".
    std::string facebookBtnUrl;
    // Opened as it stands.
    std::string twitterBtnUrl;
    // The web forms of the three links, opened where the link itself cannot be (an app link
    // on a desktop or in a browser); empty: none. A link left empty opens nothing.
    std::string rateWebUrl;
    std::string facebookWebUrl;
    std::string twitterWebUrl;
    // Finished runs between two interstitial ads.
    int32_t showInterstitialAfter = 0;
    // Banner position code, 0 to 5.
    int32_t bannerAdPoisiton = 0;
    bool admobActive = false;
    bool googlePlayActive = false;

    static void DescribeFields(FieldList<ManageVariables>& f);
    // The shop sells at least one skin: the first run owns and flies skin 0.
    void Validate(LoadContext& ctx) const;
};

// The name the configuration record is shipped under.
inline constexpr const char* kManageVariablesResource = "ManageVariablesContainer";

// The configuration load every component runs at the start of its enable hook: the record
// when the resource is a ManageVariables, nullptr when it is of another class. A missing or
// malformed record raises DataError (the game cannot run without it). Loads after the first
// read nothing.
ManageVariables* LoadManageVariables();
