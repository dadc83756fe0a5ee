/*
 * Registers the flow components by name and adds the state of the game to the engine's report:
 * phase, counters, label texts and opened links. The values are read from the live singletons on
 * each call, and a manager that is absent leaves its entries out.
 */
#include "flow/FlowModule.h"

#include "flow/ButtonRelay.h"
#include "flow/P_GuiManager.h"
#include "flow/PanelToggle.h"
#include "flow/PauseMenu.h"
#include "flow/UIObjects.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"
#include "platform/services/Url.h"
#include "progress/GameManager.h"
#include "shop/ShopManager.h"

namespace {
// "menu", "run" or "gameover", as the flow's two flags say.
const char* StateName(const P_GuiManager* gui, const GameManager* gm) {
    // Game over is tested first, so it wins even if the run flag is still set. With neither
    // manager present the answer is "menu".
    if (gm && gm->isGameOver) return "gameover";
    if (gui && gui->GameStarted()) return "run";
    return "menu";
}

nlohmann::json LabelText(const Text* label) {
    // A label that is not wired gives null, which keeps it distinct from a label with empty text.
    return label ? nlohmann::json(label->text) : nlohmann::json(nullptr);
}

void WriteFlow(nlohmann::json& r) {
    const P_GuiManager* gui = P_GuiManager::instance.get();
    const GameManager* gm = GameManager::instance.get();
    r["state"] = StateName(gui, gm);
    if (gm) {
        r["currentScore"] = gm->currentScore;
        r["currentStars"] = gm->currentStars;
        r["gamesPlayed"] = gm->gamesPlayed;
    }
    // Starts as an empty object, so "labels" is written as {} rather than null when there is
    // neither a GUI nor a shop.
    nlohmann::json labels = nlohmann::json::object();
    if (gui) {
        labels["timeText"] = LabelText(gui->timeText);
        labels["starCountText"] = LabelText(gui->starCountText);
        labels["totalStarCount"] = LabelText(gui->totalStarCount);
        labels["gameOverScore"] = LabelText(gui->gameOverScore);
        labels["gameOverBestScore"] = LabelText(gui->gameOverBestScore);
        labels["gameOverTimePoints"] = LabelText(gui->gameOverTimePoints);
        labels["gameOverStarPoints"] = LabelText(gui->gameOverStarPoints);
    }
    // The shop is looked up separately, so its label and index are reported even without a
    // P_GuiManager.
    if (const ShopManager* shop = ShopManager::instance.get()) {
        labels["shopStarText"] = LabelText(shop->starText);
        r["shopPlaneIndex"] = shop->planeIndex;
    }
    r["labels"] = labels;
    r["openedUrls"] = OpenedUrls();
}
}  // namespace

void RegisterFlowModule() {
    ComponentRegistry::Register<P_GuiManager>("P_GuiManager");
    ComponentRegistry::Register<UIObjects>("UIObjects");
    ComponentRegistry::Register<PanelToggle>("PanelToggle");
    ComponentRegistry::Register<ButtonRelay>("ButtonRelay");
    ComponentRegistry::Register<PauseMenu>("PauseMenu");
    Report::AddWriter(WriteFlow);
}
