/*
 * Drives the game from menu to run to game over and back. OnStart resets the run's counters and
 * binds the buttons, PlayBtn swaps the panels and spawns the plane, OnFrame keeps the score clock,
 * and GameOver fills in the result panel. Leaving that panel reloads the scene, so whatever must
 * outlast a run is kept in GameManager, including the restart flag that sends the new scene
 * straight into play. The remaining buttons pass their work on to the sharing, leaderboard, ad and
 * link services.
 */
#include "flow/P_GuiManager.h"

#include <cstdio>

#include "config/ManageVariables.h"
#include "flight/CarSpawner.h"
#include "flow/UIObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/services/Url.h"
#include "progress/GameManager.h"
#include "services/GooglePlayManager.h"
#include "services/InterstitialPacer.h"
#include "services/ShareScreenShot.h"
#include "shop/ShopManager.h"

std::string FloatText(float value) {
    char buf[32];
    // Prints up to seven significant digits without trailing zeros: 12.0 becomes "12" and 12.5
    // stays "12.5". From ten million on it switches to exponent form, "1e+07".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

void P_GuiManager::DescribeFields(FieldList<P_GuiManager>& f) {
    f.Field("starCountText", &P_GuiManager::starCountText);
    f.Field("timeText", &P_GuiManager::timeText);
    f.Field("gameOverScore", &P_GuiManager::gameOverScore);
    f.Field("gameOverBestScore", &P_GuiManager::gameOverBestScore);
    f.Field("gameOverStarPoints", &P_GuiManager::gameOverStarPoints);
    f.Field("gameOverTimePoints", &P_GuiManager::gameOverTimePoints);
    f.Field("totalStarCount", &P_GuiManager::totalStarCount);
    f.Field("playBtn", &P_GuiManager::playBtn);
    f.Field("leaderboardBtn", &P_GuiManager::leaderboardBtn);
    f.Field("soundBtn", &P_GuiManager::soundBtn);
    f.Field("moreStarBtn", &P_GuiManager::moreStarBtn);
    f.Field("fbBtn", &P_GuiManager::fbBtn);
    f.Field("homeBtn", &P_GuiManager::homeBtn);
    f.Field("shareBtn", &P_GuiManager::shareBtn);
    f.Field("twitterBtn", &P_GuiManager::twitterBtn);
    f.Field("rateUsBtn", &P_GuiManager::rateUsBtn);
    f.Field("restartBtn", &P_GuiManager::restartBtn);
    f.Field("menuPanel", &P_GuiManager::menuPanel);
    f.Field("gameMenu", &P_GuiManager::gameMenu);
    f.Field("gameOverMenu", &P_GuiManager::gameOverMenu);
    f.Field("joystick", &P_GuiManager::joystick);
    f.Field("shopMenu", &P_GuiManager::shopMenu);
    // The string is the name used in the data, so its spelling has to stay as it is.
    f.Field("facbookID", &P_GuiManager::facbookID);
}

void P_GuiManager::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void P_GuiManager::OnEnable() {
    vars = LoadManageVariables();
}

void P_GuiManager::ApplySound(bool musicOn) {
    // Mutes through the global volume, so sound effects go silent along with the music.
    AudioListener::SetGlobalVolume(musicOn ? 1.0f : 0.0f);
    // The icon shows what a press would do: "off" while the music plays.
    const ManageVariables& v = Required(vars, "vars");
    Image& icon = Required(UIObjects::instance->mainMenuUI.soundImage, "mainMenuUI.soundImage");
    icon.SetSprite(musicOn ? v.soundOffImg : v.soundOnImg);
}

void P_GuiManager::OnStart() {
    GameManager& gm = *GameManager::instance;
    // GameManager outlives the scene, so the last run's values would otherwise carry over into
    // this one.
    gm.currentScore = 0;
    gm.currentStars = 0;
    gm.isGameOver = false;

    ApplySound(gm.isMusicOn);

    // The scene must wire all ten buttons bound here. The handlers capture this and read vars only
    // when clicked.
    Required(playBtn, "playBtn").AddListener([this] { PlayBtn(); });
    Required(fbBtn, "fbBtn").AddListener([this] { FacebookBtn(); });
    Required(twitterBtn, "twitterBtn").AddListener([this] { TwitterBtn(); });
    Required(homeBtn, "homeBtn").AddListener([this] { MenuBtn(); });
    Required(shareBtn, "shareBtn").AddListener([this] { ShareBtn(); });
    Required(rateUsBtn, "rateUsBtn").AddListener([this] { RateUsBtn(); });
    Required(soundBtn, "soundBtn").AddListener([this] { SoundBtn(); });
    Required(leaderboardBtn, "leaderboardBtn").AddListener([this] { LeaderboardBtn(); });
    Required(restartBtn, "restartBtn").AddListener([this] { Restart(); });
    Required(moreStarBtn, "moreStarBtn").AddListener([this] { MoreStarBtn(); });

    // After Restart the new scene goes straight into the next run.
    if (gm.restart) {
        // PlayBtn reads gm.restart to decide whether to skip ShopPlay, so the flag may be cleared
        // only after this call.
        PlayBtn();
        gm.restart = false;
        if (gm.isMusicOn) AudioListener::SetGlobalVolume(1);
    }

    Required(totalStarCount, "totalStarCount").SetText(std::to_string(gm.stars));
    Required(starCountText, "starCountText").SetText(std::to_string(gm.currentStars));
    Required(timeText, "timeText").SetText(std::to_string(gm.currentScore));
}

void P_GuiManager::OnFrame() {
    GameManager& gm = *GameManager::instance;
    if (gameStarted && !gm.isGameOver) {
        // The score clock: each whole second survived is a point; the rest waits.
        heldTime += Time::deltaTime();
        if (heldTime >= 1.0f) {
            // The cast drops the fraction, and a long frame can yield several points at once. With
            // 0.75 held and a frame of 0.5 the total is 1.25: one point is given and 0.25 is
            // carried over.
            const int32_t whole = static_cast<int32_t>(heldTime);
            gm.currentScore += whole;
            Required(timeText, "timeText").SetText(std::to_string(gm.currentScore));
            timePoints += static_cast<float>(whole);
            heldTime -= static_cast<float>(whole);
        }
        // Runs every frame, outside the whole-second test, so points from stars raise the best
        // score as well. Each raise is saved at once.
        if (gm.currentScore > gm.hiScore) {
            gm.hiScore = gm.currentScore;
            gm.Save();
        }
    }
    // Refreshed every frame outside a run, so a change to gm.stars shows without anyone having to
    // notify this label.
    if (!gameStarted) Required(totalStarCount, "totalStarCount").SetText(std::to_string(gm.stars));
}

// Also called by OnStart after a restart, not only by the button. ShopPlay comes before
// SpawnPlane, which asks GameManager for the skin to fly.
void P_GuiManager::PlayBtn() {
    UIObjects::instance->ButtonPress();
    GameManager& gm = *GameManager::instance;
    // OnFrame counts only while this is false and gameStarted is true.
    gm.isGameOver = false;
    // The automatic start after a restart flies the skin selected before.
    if (!gm.restart) ShopManager::instance->ShopPlay();
    Required(menuPanel, "menuPanel").SetActive(false);
    Required(shopMenu, "shopMenu").SetActive(false);
    Required(gameMenu, "gameMenu").SetActive(true);
    gameStarted = true;
    Required(joystick, "joystick").SetActive(true);
    CarSpawner::instance->SpawnPlane();
}

// Clearing gameStarted stops the score clock in OnFrame. This method does not set isGameOver
// itself.
void P_GuiManager::GameOver() {
    gameStarted = false;
    Required(joystick, "joystick").SetActive(false);
    GameManager& gm = *GameManager::instance;
    Required(gameOverScore, "gameOverScore").SetText(std::to_string(gm.currentScore));
    // The best as it stood before this run's score could raise it.
    Required(gameOverBestScore, "gameOverBestScore")
        .SetText(std::string("Best ").append(std::to_string(gm.hiScore)));
    // Catches points added after the last OnFrame, which raises the best score during the run.
    if (gm.currentScore > gm.hiScore) {
        gm.hiScore = gm.currentScore;
        gm.Save();
    }
    Required(gameOverTimePoints, "gameOverTimePoints")
        .SetText(std::string("+").append(FloatText(timePoints)));
    // Three stars show as "+6", in line with the 2 points CarController adds for each.
    Required(gameOverStarPoints, "gameOverStarPoints")
        .SetText(std::string("+").append(std::to_string(gm.currentStars * 2)));
    Required(gameOverMenu, "gameOverMenu").SetActive(true);
}

void P_GuiManager::Restart() {
    UIObjects::instance->ButtonPress();
    // Kept in GameManager because this component goes away with the scene. It is set before the
    // reload is requested, and the new scene's OnStart reads and clears it.
    GameManager::instance->restart = true;
    Engine::Current().RequestReload();
}

// Reloads without setting the restart flag, so the new scene stays on the menu.
void P_GuiManager::MenuBtn() {
    UIObjects::instance->ButtonPress();
    Engine::Current().RequestReload();
}

void P_GuiManager::FacebookBtn() {
    UIObjects::instance->ButtonPress();
    const ManageVariables& v = Required(vars, "vars");
    // No page id: the link is left out, and nothing opens.
    OpenUrl(v.facebookBtnUrl.empty() ? "" : "fb://page/" + v.facebookBtnUrl, v.facebookWebUrl);
}

void P_GuiManager::TwitterBtn() {
    UIObjects::instance->ButtonPress();
    const ManageVariables& v = Required(vars, "vars");
    OpenUrl(v.twitterBtnUrl, v.twitterWebUrl);
}

void P_GuiManager::RateUsBtn() {
    UIObjects::instance->ButtonPress();
    const ManageVariables& v = Required(vars, "vars");
    OpenUrl(v.rateButtonUrl, v.rateWebUrl);
}

void P_GuiManager::ShareBtn() {
    UIObjects::instance->ButtonPress();
    ShareScreenShot::instance->ButtonShare();
}

void P_GuiManager::SoundBtn() {
    UIObjects::instance->ButtonPress();
    GameManager& gm = *GameManager::instance;
    // Flipped before the other two calls, so that ApplySound and Save both work with the new
    // setting.
    gm.isMusicOn = !gm.isMusicOn;
    ApplySound(gm.isMusicOn);
    gm.Save();
}

void P_GuiManager::LeaderboardBtn() {
    // Two clicks at once, as the button has always sounded.
    UIObjects::instance->ButtonPress();
    UIObjects::instance->ButtonPress();
    GooglePlayManager::singleton->OpenLeaderboardsScore();
}

// Adds no stars here; it only asks the pacer to show the ad.
void P_GuiManager::MoreStarBtn() {
    UIObjects::instance->ButtonPress();
    InterstitialPacer::instance->ShowRewardedAd();
}
