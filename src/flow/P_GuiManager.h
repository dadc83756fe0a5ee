#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

/// The game flow's scene singleton: the main menu, the run and the game-over panel.
/// (This first cut carries only what the plane reads and writes; the flow fills in the rest.)
class P_GuiManager : public Component {
public:
    static inline Ref<P_GuiManager> instance;

    /// In-run label: stars collected in this run.
    Text* starCountText = nullptr;
    /// In-run label: the score of this run.
    Text* timeText = nullptr;

    /// A run is in progress.
    bool GameStarted() const { return gameStarted; }
    void GameStarted(bool started) { gameStarted = started; }

private:
    bool gameStarted = false;
};
