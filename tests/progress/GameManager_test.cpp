// GameManager: first-run defaults, loading and saving the progress, reset, and the one
// registered instance across scene reloads.

#include "progress/GameManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/core/Log.h"
#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"
#include "support/TestDriver.h"

namespace fs = std::filesystem;
using namespace save_test;

namespace {

// The library name field with its length prefix.
const std::size_t L = 1 + SaveFileWriter::kLibraryName.size();
constexpr std::size_t kShopSkins = 6;

const std::vector<bool> kFirstRunSkins = {true, false, false, false, false, false};

fs::path SavePath(TestDriver& driver) {
    return fs::path(driver.dataDir()) / "GameInfo.dat";
}

void WriteSave(TestDriver& driver, const Bytes& bytes) {
    std::ofstream(SavePath(driver), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Loads the progress scene (the GameManager object with the shipped record).
GameManager* Start(TestDriver& driver) {
    driver.LoadScene("scenes/progress.json");
    return driver.Get<GameManager>("GameManager");
}

GameData ReadSave(TestDriver& driver) {
    SaveReadResult r = SaveFileReader::Read(ReadFile(SavePath(driver)));
    EXPECT_TRUE(r) << r.error;
    return r ? *r.data : GameData{};
}

void ExpectFirstRun(const GameManager& gm) {
    EXPECT_FALSE(gm.isGameStartedFirstTime);
    EXPECT_EQ(gm.stars, 10);
    EXPECT_EQ(gm.hiScore, 0);
    EXPECT_EQ(gm.selectedSkin, 0);
    EXPECT_TRUE(gm.isMusicOn);
    EXPECT_TRUE(gm.canShowAds);
    EXPECT_TRUE(gm.showRate);
    ASSERT_NE(gm.skinUnlocked, nullptr);
    EXPECT_EQ(*gm.skinUnlocked, kFirstRunSkins);
}

// A driver with the game's assets and its own, empty data folder.
class GameManagerTest : public ::testing::Test {
protected:
    fs::path SavePath() { return ::SavePath(driver); }
    void WriteSave(const Bytes& bytes) { ::WriteSave(driver, bytes); }
    GameManager* Start() { return ::Start(driver); }
    GameData ReadSave() { return ::ReadSave(driver); }

    TestDriver driver;
};

GameData SomeProgress(GameData::SkinList skins) {
    return MakeData(false, false, 42, false, true, std::move(skins), 2, 77);
}

}  // namespace

TEST_F(GameManagerTest, FirstStartSetsAndSavesTheDefaults) {
    ASSERT_FALSE(fs::exists(SavePath()));
    GameManager* gm = Start();
    EXPECT_EQ(GameManager::instance.get(), gm);
    ExpectFirstRun(*gm);

    EXPECT_EQ(fs::file_size(SavePath()), 185 + L + kShopSkins);
    const GameData saved = ReadSave();
    EXPECT_EQ(Describe(saved), "0 1 0 1 1 [100000] 0 10");
    ASSERT_TRUE(gm->Data());
    EXPECT_TRUE(gm->Data()->SameValues(saved));
}

// Whatever the file holds, a start never fails: a file that gives no usable record, or one
// still marked as a first start, is replaced by the first-run defaults.
TEST(GameManager, UnusableFileGivesFirstRunDefaults) {
    const Bytes whole = SaveFileWriter::Write(SomeProgress(Skins({true, true, true})));
    std::mt19937 random(7);
    Bytes noise(whole.size());
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    GameData firstTime = SomeProgress(Skins({true, true}));
    firstTime.setIsGameStartedFirstTime(true);
    Bytes foreignRoot = whole;
    // Same stream with its class renamed: the root is no longer a GameData.
    const std::string_view name = "GameData";
    auto at = std::search(foreignRoot.begin(), foreignRoot.end(), name.begin(), name.end());
    ASSERT_NE(at, foreignRoot.end());
    *at = 'X';

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"zero-length", {}},
        {"cut short", Bytes(whole.begin(), whole.begin() + whole.size() / 2)},
        {"last byte missing", Bytes(whole.begin(), whole.end() - 1)},
        {"random bytes", noise},
        {"root of another class", foreignRoot},
        {"still a first start", SaveFileWriter::Write(firstTime)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        TestDriver driver;
        WriteSave(driver, bytes);
        ExpectFirstRun(*Start(driver));
        EXPECT_EQ(Describe(ReadSave(driver)), "0 1 0 1 1 [100000] 0 10");
    }
}

// Saved progress comes back as it was, the file is not rewritten by a start, and the skin
// list is the record's own, so owning a skin and saving keeps it.
TEST_F(GameManagerTest, SavedProgressLoadsAndSharesTheSkinList) {
    const Bytes saved = SaveFileWriter::Write(SomeProgress(Skins({true, false, true})));
    WriteSave(saved);
    GameManager* gm = Start();
    EXPECT_FALSE(gm->isMusicOn);
    EXPECT_EQ(gm->hiScore, 42);
    EXPECT_FALSE(gm->canShowAds);
    EXPECT_TRUE(gm->showRate);
    EXPECT_EQ(gm->selectedSkin, 2);
    EXPECT_EQ(gm->stars, 77);
    ASSERT_NE(gm->skinUnlocked, nullptr);
    EXPECT_EQ(*gm->skinUnlocked, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(gm->skinUnlocked, gm->Data()->getSkinUnlocked());
    EXPECT_EQ(ReadFile(SavePath()), saved);

    gm->skinUnlocked->at(1) = true;
    gm->stars -= 25;
    gm->Save();
    EXPECT_EQ(Describe(ReadSave()), "0 0 42 0 1 [111] 2 52");
}

// A stray byte after the end record (which the .NET reader ignores too) costs nothing: the
// progress loads and the file is not replaced.
TEST_F(GameManagerTest, BytesAfterTheEndRecordAreIgnored) {
    Bytes saved = SaveFileWriter::Write(SomeProgress(Skins({true, true})));
    saved.push_back(0x00);
    WriteSave(saved);
    GameManager* gm = Start();
    EXPECT_EQ(gm->hiScore, 42);
    EXPECT_EQ(gm->stars, 77);
    EXPECT_EQ(ReadFile(SavePath()), saved);
}

// A record saved without a skin list keeps none: skin 0 reads as owned, the others as
// locked, and the file is written back with its null list until a skin is bought.
TEST_F(GameManagerTest, RecordWithoutSkinListIsWrittenBackWithout) {
    const Bytes saved = SaveFileWriter::Write(SomeProgress(nullptr));
    WriteSave(saved);
    GameManager* gm = Start();
    EXPECT_EQ(gm->stars, 77);
    EXPECT_EQ(gm->skinUnlocked, nullptr);
    EXPECT_TRUE(gm->IsSkinOwned(0));
    EXPECT_FALSE(gm->IsSkinOwned(1));
    gm->Save();
    EXPECT_EQ(ReadFile(SavePath()), saved);

    gm->UnlockSkin(3);
    gm->Save();
    EXPECT_EQ(Describe(ReadSave()), "0 0 42 0 1 [1001] 2 77");
}

// The wallet stops at the ends of its range instead of wrapping (signed overflow).
TEST_F(GameManagerTest, WalletSaturates) {
    GameManager* gm = Start();
    struct Case {
        int32_t stars;
        int64_t add;
        int32_t after;
    };
    const Case cases[] = {
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX - 1, 1, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {5, -static_cast<int64_t>(INT32_MIN), INT32_MAX},
        {10, -25, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        gm->stars = c.stars;
        gm->AddStars(c.add);
        EXPECT_EQ(gm->stars, c.after);
    }
}

TEST_F(GameManagerTest, ResetKeepsSelectedSkinAndRunCounters) {
    WriteSave(SaveFileWriter::Write(
        MakeData(false, false, 99, false, false, Skins({1, 1, 1, 1, 1, 1}), 3, 500)));
    GameManager* gm = Start();
    gm->currentScore = 7;
    gm->currentStars = 2;
    gm->gamesPlayed = 1;
    gm->isGameOver = true;

    gm->ResetGameManager();
    EXPECT_EQ(gm->selectedSkin, 3);
    EXPECT_EQ(*gm->skinUnlocked, kFirstRunSkins);
    EXPECT_EQ(gm->stars, 10);
    EXPECT_EQ(gm->hiScore, 0);
    EXPECT_TRUE(gm->isMusicOn && gm->canShowAds && gm->showRate);
    EXPECT_EQ(gm->currentScore, 7);
    EXPECT_EQ(gm->currentStars, 2);
    EXPECT_EQ(gm->gamesPlayed, 1);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_EQ(Describe(ReadSave()), "0 1 0 1 1 [100000] 3 10");
    EXPECT_EQ(Log::Count("GameManager Reset"), 1);
}

// After a reload the registered instance stays, with its unsaved values; the scene's new copy
// registers nothing and is gone at the end of the frame.
TEST_F(GameManagerTest, CopyAfterReloadLeavesTheRegisteredOneAlone) {
    GameManager* gm = Start();
    gm->stars = 55;
    gm->currentScore = 12;
    gm->restart = true;
    driver.engine().RequestReload();
    driver.Step();
    driver.Step();

    ASSERT_EQ(GameManager::instance.get(), gm);
    EXPECT_EQ(gm->stars, 55);
    EXPECT_EQ(gm->currentScore, 12);
    EXPECT_TRUE(gm->restart);
    EXPECT_NE(gm->vars, nullptr);
    int managers = 0;
    for (const auto& root : driver.scene().Roots())
        if (root->GetComponent<GameManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    // The copy only read the file; the saved stars are still the first run's.
    EXPECT_EQ(ReadSave().getStars(), 10);
}

// A save that cannot complete (here: the file size limit is hit mid-write) leaves the old
// file whole and the progress in memory; the next save that can complete writes it.
TEST_F(GameManagerTest, FailedSaveKeepsOldFileAndProgress) {
    GameManager* gm = Start();
    const Bytes before = ReadFile(SavePath());
    gm->stars = 123;
    gm->skinUnlocked->at(4) = true;

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    gm->Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFile(SavePath()), before);
    EXPECT_EQ(gm->stars, 123);
    EXPECT_EQ(*gm->skinUnlocked, (std::vector<bool>{true, false, false, false, true, false}));
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(driver.dataDir())) ++files;
    EXPECT_EQ(files, 1);

    gm->Save();
    EXPECT_EQ(Describe(ReadSave()), "0 1 0 1 1 [100010] 0 123");
}

// A folder where the save file belongs can be neither read nor replaced: the start still
// gives the first-run progress in memory, and the folder is left as it was.
TEST_F(GameManagerTest, FolderInPlaceOfSaveFileIsSurvived) {
    fs::create_directory(SavePath());
    std::ofstream(SavePath() / "keep.txt") << "keep";
    GameManager* gm = Start();
    ExpectFirstRun(*gm);
    gm->stars = 11;
    gm->Save();
    EXPECT_EQ(gm->stars, 11);
    ASSERT_TRUE(fs::is_directory(SavePath()));
    EXPECT_TRUE(fs::exists(SavePath() / "keep.txt"));
}
