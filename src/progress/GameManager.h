#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "progress/GameData.h"

// The state that outlives a scene: the counters of the current run and the player's saved
// progress. A persistent singleton: the first instance registers itself and is kept across
// reloads; every later copy destroys its own object. At creation it takes the progress from
// the save file, or sets and saves the first-run defaults when the file gives no usable
// record. Other components change the fields directly and then call Save.
class GameManager : public Component {
public:
    GameManager() = default;
    // A copy gets its own skin list (shared with its own record, as in the original).
    GameManager(const GameManager& other);

    // The registered instance; empty once its object is gone.
    static inline Ref<GameManager> instance;

private:
    // The record last loaded from or written to the save file; empty until one exists.
    std::optional<GameData> data;

public:
    bool isGameOver = false;
    // The next scene load starts a run at once.
    bool restart = false;
    int32_t currentScore = 0;
    int32_t currentStars = 0;
    // Finished runs since the last interstitial ad.
    int32_t gamesPlayed = 0;
    bool isGameStartedFirstTime = false;
    bool isMusicOn = false;
    int32_t hiScore = 0;
    bool canShowAds = false;
    bool showRate = false;
    // Owned skins by skin number. Once taken from a loaded record it is that record's list.
    GameData::SkinList skinUnlocked;
    int32_t selectedSkin = 0;
    // The star wallet.
    int32_t stars = 0;
    ManageVariables* vars = nullptr;

    // Writes the progress to the save file, replacing it whole; failures are dropped.
    void Save();
    // Replaces the record with the one in the save file; keeps it when the file is unusable.
    // The progress fields are not touched.
    void Load();
    // Back to the first-run progress (keeping the selected skin), saved at once.
    void ResetGameManager();

    // The record last loaded or written (empty when there is none).
    const std::optional<GameData>& Data() const { return data; }
    // Full path of the save file in the persistent data folder.
    static std::string SaveFilePath();

    static void DescribeFields(FieldList<GameManager>& f);

private:
    void OnCreate() override;
    void OnEnable() override;

    // Registers this instance, or destroys this copy's object when one is registered.
    void MakeInstance();
    void InitializeVariables();
    // A new list for the shop's skins: skin 0 owned, the rest not.
    GameData::SkinList FreshSkinList() const;
    // The record holding the current values of the progress fields.
    GameData RecordOfFields() const;
};
