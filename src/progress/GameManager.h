#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "platform/services/Storage.h"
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
    // Owned skins by skin number. Once taken from a loaded record it is that record's list;
    // it may be shorter than the shop (a save from before a skin was added) or null (a save
    // without a list). Read it through IsSkinOwned.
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

    // Whether skin `skin` is owned. A flag the list lacks reads as locked, except skin 0's,
    // which reads as owned, as on a first run.
    bool IsSkinOwned(int32_t skin) const;
    // Marks a skin (from 0) owned, growing the list when it is shorter; the flags it adds
    // read as they did before.
    void UnlockSkin(int32_t skin);
    // The skin a run flies: the selected one when it is an owned skin of the shop, else skin
    // 0. The selection itself is left as it is.
    int32_t FlownSkin() const;
    // Adds to the star wallet (a negative count takes away), stopping at the limits of its
    // 32-bit range instead of wrapping. Takes any 32-bit price negated.
    void AddStars(int64_t count);

    // The record last loaded or written (empty when there is none).
    const std::optional<GameData>& Data() const { return data; }
    // Full path of the save file in the persistent data folder.
    static std::string SaveFilePath();
    // The save file's name in that folder.
    static constexpr const char* kSaveFileName = "GameInfo.dat";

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

    // After a load gave no record: moves a file that was read but is no save of ours (or could
    // not be read for another cause than permission) aside before the defaults replace it, and
    // stops saving when the file cannot be read for lack of permission or cannot be moved.
    void KeepUnusableSave();
    // Stops every later save of this program, logging `line` and showing `notice`.
    void StopSaving(const std::string& line, const std::string& notice);
    bool SavingStopped() const;
    // A save (or the check at start) failed: logged once per cause, said on screen once.
    void ReportSaveFailure(const storage::WriteResult& failure);
    // Shows a notice about saving, once per program (the registered instance keeps count).
    void ShowSaveNotice(const std::string& text);

    // Unusable saves kept aside, the newest first.
    static constexpr std::size_t kBadSavesKept = 3;
    static constexpr float kNoticeSeconds = 6;

    // What the last Load met; `loadError_` is empty when it read a usable record (or when the
    // file was empty, which counts as no file).
    storage::ReadFailure lastLoad_ = storage::ReadFailure::none;
    std::string loadError_;
    bool savingStopped_ = false;
    bool noticeShown_ = false;
    std::set<std::string> failuresLogged_;
};
