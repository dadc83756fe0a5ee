#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class ManageVariables;

// Scene singleton that runs the scene through its three states (main menu, run, game over):
// binds the menu buttons, starts a run, turns survived seconds into score (the score clock),
// shows the game-over panel, toggles the sound, opens the links, and returns to the menu or
// restarts by reloading the scene.
class P_GuiManager : public Component {
public:
    static inline Ref<P_GuiManager> instance;

    // In-run labels (the plane writes them too, on each star).
    Text* starCountText = nullptr;
    Text* timeText = nullptr;
    // Game-over labels.
    Text* gameOverScore = nullptr;
    Text* gameOverBestScore = nullptr;
    Text* gameOverStarPoints = nullptr;
    Text* gameOverTimePoints = nullptr;
    // Main menu: the star wallet.
    Text* totalStarCount = nullptr;
    Button* playBtn = nullptr;
    Button* leaderboardBtn = nullptr;
    Button* soundBtn = nullptr;
    Button* moreStarBtn = nullptr;
    Button* fbBtn = nullptr;
    Button* homeBtn = nullptr;
    Button* shareBtn = nullptr;
    Button* twitterBtn = nullptr;
    Button* rateUsBtn = nullptr;
    Button* restartBtn = nullptr;
    GameObject* menuPanel = nullptr;
    GameObject* gameMenu = nullptr;
    GameObject* gameOverMenu = nullptr;
    GameObject* joystick = nullptr;
    // Only hidden here, when a run starts; the scene's own controls open it.
    GameObject* shopMenu = nullptr;
    std::string facbookID;

private:
    bool gameStarted = false;
    // Seconds of the run not yet turned into points.
    float heldTime = 0;
    // Points earned by time in this run (always whole).
    float timePoints = 0;

public:
    ManageVariables* vars = nullptr;

    // A run is in progress: set by PlayBtn, cleared by GameOver.
    bool GameStarted() const { return gameStarted; }
    void GameStarted(bool started) { gameStarted = started; }

    // Shows the game-over panel with the run's points; raises the best score if passed.
    // Called by the missile that hit the plane, after it set GameManager's isGameOver.
    void GameOver();
    // Restarts: the reloaded scene starts the next run at once.
    void Restart();

    static void DescribeFields(FieldList<P_GuiManager>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

    void PlayBtn();
    void MenuBtn();
    void FacebookBtn();
    void TwitterBtn();
    void ShareBtn();
    void RateUsBtn();
    void SoundBtn();
    void LeaderboardBtn();
    void MoreStarBtn();

    // The sound button's icon for the music setting, and the global volume to match.
    void ApplySound(bool musicOn);
};

// The float text of the labels: general format, up to 7 significant digits (12 -> "12").
std::string FloatText(float value);
