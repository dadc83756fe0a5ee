/*
 * Makes GameManager known to the component registry and adds a writer that copies its current
 * progress into the run report.
 */
#include "progress/ProgressModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"
#include "progress/GameManager.h"

void RegisterProgressModule() {
    ComponentRegistry::Register<GameManager>("GameManager");
    Report::AddWriter([](nlohmann::json& r) {
        GameManager* gm = GameManager::instance.get();
        // Without a GameManager the report lacks these keys.
        if (!gm) return;
        r["hiScore"] = gm->hiScore;
        r["stars"] = gm->stars;
        r["selectedSkin"] = gm->selectedSkin;
        nlohmann::json skins = nlohmann::json::array();
        // A missing list is reported as an empty array.
        if (gm->skinUnlocked)
            for (bool owned : *gm->skinUnlocked) skins.push_back(owned);
        r["skinUnlocked"] = skins;
        r["isMusicOn"] = gm->isMusicOn;
    });
}
