#include "progress/GameManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Singleton.h"
#include "platform/services/Clock.h"
#include "platform/services/Storage.h"
#include "platform/ui/Toast.h"
#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"

namespace {
GameData::SkinList CopyOf(const GameData::SkinList& list) {
    return list ? std::make_shared<std::vector<bool>>(*list) : nullptr;
}
}  // namespace

GameManager::GameManager(const GameManager& other)
    : Component(other),
      data(other.data),
      isGameOver(other.isGameOver),
      restart(other.restart),
      currentScore(other.currentScore),
      currentStars(other.currentStars),
      gamesPlayed(other.gamesPlayed),
      isGameStartedFirstTime(other.isGameStartedFirstTime),
      isMusicOn(other.isMusicOn),
      hiScore(other.hiScore),
      canShowAds(other.canShowAds),
      showRate(other.showRate),
      skinUnlocked(CopyOf(other.skinUnlocked)),
      selectedSkin(other.selectedSkin),
      stars(other.stars),
      vars(other.vars) {
    if (data) {
        const bool shared = other.skinUnlocked && data->getSkinUnlocked() == other.skinUnlocked;
        data->setSkinUnlocked(shared ? skinUnlocked : CopyOf(data->getSkinUnlocked()));
    }
}

void GameManager::DescribeFields(FieldList<GameManager>& f) {
    f.Field("vars", &GameManager::vars);
    f.Invokable("ResetGameManager", &GameManager::ResetGameManager);
}

std::string GameManager::SaveFilePath() {
    return Engine::Current().options().dataDir + "/" + kSaveFileName;
}

void GameManager::OnCreate() {
    MakeInstance();
    // Every copy reads the file into its own fields, the one about to go as well.
    InitializeVariables();
}

void GameManager::OnEnable() {
    vars = LoadManageVariables();
}

void GameManager::MakeInstance() {
    RegisterSingleton(instance, *this, SingletonLifetime::Persistent);
}

void GameManager::InitializeVariables() {
    const bool registered = instance.get() == this;
    if (registered) {
        // Writes cut short by a crash leave their temporary files; they hold nothing needed.
        if (const int stale = storage::RemoveStaleTemporaries(SaveFilePath()))
            Log::Debug("Removed " + std::to_string(stale) + " unfinished save file(s) beside " +
                       SaveFilePath());
    }
    Load();
    if (data) {
        isGameStartedFirstTime = data->getIsGameStartedFirstTime();
        if (!isGameStartedFirstTime) {
            isMusicOn = data->getIsMusicOn();
            hiScore = data->getHiScore();
            canShowAds = data->getCanShowAds();
            showRate = data->getShowRate();
            stars = data->getStars();
            selectedSkin = data->getSelectedSkin();
            // A record saved without a list keeps none, so it is written back the same way.
            skinUnlocked = data->getSkinUnlocked();
            // Nothing is written at this start: find out now whether later saves can be.
            if (registered) {
                if (const storage::WriteResult probe = storage::ProbeWritable(SaveFilePath());
                    !probe)
                    ReportSaveFailure(probe);
            }
            return;
        }
    } else {
        isGameStartedFirstTime = true;
        KeepUnusableSave();
    }

    hiScore = 0;
    isGameStartedFirstTime = false;
    stars = 10;
    skinUnlocked = FreshSkinList();
    isMusicOn = true;
    selectedSkin = 0;
    canShowAds = true;
    showRate = true;
    data = RecordOfFields();
    Save();
    Load();
}

void GameManager::KeepUnusableSave() {
    switch (lastLoad_) {
        case storage::ReadFailure::none:
            if (!loadError_.empty()) break;  // read, but not a save this game can use
            return;
        case storage::ReadFailure::missing:
        case storage::ReadFailure::folder:  // left in place; saves report that they fail
            return;
        case storage::ReadFailure::denied:
            // Replacing it would lose progress that another user (or a fixed permission) may
            // still read: play on the first-run progress and write nothing.
            StopSaving(loadError_ +
                           "; playing on first-run progress, saving nothing until the "
                           "game restarts",
                       "Your saved progress can't be read, so nothing will be saved until the "
                       "game restarts.");
            return;
        default:
            break;
    }
    const storage::WriteResult aside =
        storage::KeepAside(SaveFilePath(), Clock::FileStamp(Clock::Now()), kBadSavesKept);
    if (aside) {
        Log::Error(loadError_ + "; kept aside as " + aside.cause + ", starting anew");
    } else {
        StopSaving(loadError_ + "; " + aside.error + "; saving nothing until the game restarts",
                   "Your save file can't be used or moved aside, so nothing will be saved "
                   "until the game restarts.");
    }
}

void GameManager::StopSaving(const std::string& line, const std::string& notice) {
    savingStopped_ = true;
    Log::Error(line);
    ShowSaveNotice(notice);
}

bool GameManager::SavingStopped() const {
    const GameManager* registered = instance.get();
    return savingStopped_ || (registered && registered->savingStopped_);
}

void GameManager::ReportSaveFailure(const storage::WriteResult& failure) {
    // The registered instance keeps the record for the life of the program.
    GameManager& owner = instance ? *instance : *this;
    if (owner.failuresLogged_.insert(failure.cause).second)
        Log::Error("save failed: " + failure.error);
    ShowSaveNotice("Your progress can't be saved: " + storage::PlainCause(failure) + ".");
}

void GameManager::ShowSaveNotice(const std::string& text) {
    GameManager& owner = instance ? *instance : *this;
    if (owner.noticeShown_) return;
    owner.noticeShown_ = true;
    Toast::Show(text, kNoticeSeconds);
}

GameData::SkinList GameManager::FreshSkinList() const {
    // Without a record or with an empty shop the list is empty: nothing to own.
    const std::size_t count = vars ? vars->cars.size() : 0;
    auto list = std::make_shared<std::vector<bool>>(count, false);
    if (!list->empty()) list->front() = true;
    return list;
}

GameData GameManager::RecordOfFields() const {
    GameData d;
    d.setIsGameStartedFirstTime(isGameStartedFirstTime);
    d.setIsMusicOn(isMusicOn);
    d.setHiScore(hiScore);
    d.setCanShowAds(canShowAds);
    d.setShowRate(showRate);
    d.setSkinUnlocked(skinUnlocked);
    d.setSelectedSkin(selectedSkin);
    d.setStars(stars);
    return d;
}

void GameManager::Save() {
    if (SavingStopped()) return;
    try {
        std::vector<uint8_t> bytes;
        if (data) {
            *data = RecordOfFields();
            bytes = SaveFileWriter::Write(*data);
        }
        // Replaced whole or not at all: a crash or a full disk never leaves a cut file.
        const storage::WriteResult written = storage::WriteFileAtomic(SaveFilePath(), bytes);
        if (written)
            Log::Trace("Saved " + SaveFilePath() + ": hiScore " + std::to_string(hiScore) +
                       ", stars " + std::to_string(stars));
        else
            ReportSaveFailure(written);
    } catch (const std::exception&) {
        // A failed save keeps the progress in memory; the next save tries again.
    }
}

void GameManager::Load() {
    try {
        storage::ReadResult file = storage::ReadWholeFile(SaveFilePath());
        lastLoad_ = file.failure;
        loadError_ = file.error;
        if (!file.bytes) return;
        SaveReadResult decoded = SaveFileReader::Read(*file.bytes);
        if (decoded)
            data = std::move(*decoded.data);
        else if (!file.bytes->empty())
            loadError_ = SaveFilePath() + ": " + decoded.error;
    } catch (const std::exception&) {
        // An unusable file keeps the record as it was.
    }
}

bool GameManager::IsSkinOwned(int32_t skin) const {
    if (skin < 0) return false;
    const auto index = static_cast<std::size_t>(skin);
    if (skinUnlocked && index < skinUnlocked->size()) return (*skinUnlocked)[index];
    return skin == 0;
}

void GameManager::UnlockSkin(int32_t skin) {
    if (skin < 0) return;
    const auto index = static_cast<std::size_t>(skin);
    if (!skinUnlocked) skinUnlocked = std::make_shared<std::vector<bool>>();
    if (index >= skinUnlocked->size()) {
        // Skin 0 read as owned while its flag was missing; it stays owned.
        const bool hadFirst = !skinUnlocked->empty();
        skinUnlocked->resize(index + 1, false);
        if (!hadFirst) skinUnlocked->front() = true;
    }
    (*skinUnlocked)[index] = true;
}

int32_t GameManager::FlownSkin() const {
    const std::size_t skins = vars ? vars->cars.size() : 0;
    const bool inShop = selectedSkin >= 0 && static_cast<std::size_t>(selectedSkin) < skins;
    return inShop && IsSkinOwned(selectedSkin) ? selectedSkin : 0;
}

void GameManager::AddStars(int64_t count) {
    // Any 32-bit wallet plus any 32-bit count fits in 64 bits; only the result is capped.
    const int64_t sum = static_cast<int64_t>(stars) + count;
    stars = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

void GameManager::ResetGameManager() {
    hiScore = 0;
    isGameStartedFirstTime = false;
    stars = 10;
    skinUnlocked = FreshSkinList();
    isMusicOn = true;
    canShowAds = true;
    showRate = true;
    data = RecordOfFields();
    Save();
    Load();
    Log::Debug("GameManager Reset");
}
