// GameManager when the save cannot be used as it stands: a file it cannot read is kept (aside,
// or in place when permission is lacking) instead of being lost to the first-run defaults,
// failed saves are logged once per cause and said on screen once, and what crashes and links
// leave in the data folder is handled.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Storage.h"
#include "platform/ui/Toast.h"
#include "progress/GameManager.h"
#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"
#include "support/TestDriver.h"

namespace fs = std::filesystem;
using namespace save_test;

namespace {

constexpr const char* kFirstRun = "0 1 0 1 1 [100000] 0 10";
const LocalTime kNow{2026, 3, 4, 5, 6, 7};
constexpr const char* kAside = "GameInfo.dat.bad-2026-03-04-050607";

// Makes a storage step fail for as long as it lives.
class Injected {
public:
    Injected(storage::Step step, int err) : step_(step) { storage::InjectFailure(step, err); }
    ~Injected() { storage::InjectFailure(step_, 0); }
    Injected(const Injected&) = delete;
    Injected& operator=(const Injected&) = delete;

private:
    storage::Step step_;
};

class SaveProblems : public ::testing::Test {
protected:
    fs::path Data() const { return driver->dataDir(); }
    fs::path SavePath() const { return Data() / "GameInfo.dat"; }
    void Plant(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // The program's start on the data folder as it is now, at a fixed time of day.
    GameManager& Start() {
        Clock::SetFixed(kNow);
        Log::Clear();
        driver->LoadScene("scenes/progress.json");
        driver->Step();
        return *GameManager::instance;
    }
    std::string Saved() {
        const auto r = SaveFileReader::Read(ReadFile(SavePath()));
        return r ? Describe(*r.data) : "unreadable: " + r.error;
    }
    int LinesWith(const std::string& text) {
        return static_cast<int>(std::count_if(
            Log::Lines().begin(), Log::Lines().end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    std::string Notice() { return Toast::Current() ? Toast::Current()->Showing() : ""; }
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Data())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A new run of the program on a new data folder.
    void Restart() {
        driver.reset();
        driver = std::make_unique<TestDriver>();
    }

    std::unique_ptr<TestDriver> driver = std::make_unique<TestDriver>();
};

GameData Progress() {
    return MakeData(false, true, 321, true, true, Skins({1, 1, 0, 0, 0, 0}), 1, 77);
}

}  // namespace

// Files that were there but hold no save this game reads (other layouts the .NET reader takes,
// damage, a pipe, a file too large): the first run starts, and the file is kept aside whole.
TEST_F(SaveProblems, UnusableSaveIsKeptAsideBeforeTheDefaults) {
    const Bytes whole = SaveFileWriter::Write(Progress());
    struct Case {
        const char* what;
        Bytes bytes;  // planted as the save, unless `pipe`
        bool pipe = false;
        int openError = 0;  // the system's error on opening it, if any
    };
    const std::vector<Case> cases = {
        {"nine members", ReadFile(FixturesDir() / "GameInfo-dotnet-nine-members.dat")},
        {"seven members", ReadFile(FixturesDir() / "GameInfo-dotnet-seven-members.dat")},
        {"cut short", Bytes(whole.begin(), whole.end() - 1)},
        {"larger than a save can be", Bytes(storage::kDefaultMaxRead + 1, 0x20)},
        {"a pipe", {}, true},
        {"an input/output error", whole, false, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_FALSE(c.pipe ? ::mkfifo(SavePath().c_str(), 0600) != 0 : c.bytes.empty());
        if (!c.pipe) Plant(SavePath(), c.bytes);
        storage::InjectFailure(storage::Step::open, c.openError);
        GameManager& gm = Start();
        storage::InjectFailure(storage::Step::open, 0);
        EXPECT_EQ(gm.stars, 10);
        EXPECT_EQ(Saved(), kFirstRun);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat", kAside}));
        if (c.pipe)
            EXPECT_TRUE(fs::is_fifo(Data() / kAside));
        else
            EXPECT_EQ(ReadFile(Data() / kAside), c.bytes);
        EXPECT_EQ(LinesWith(std::string("kept aside as ") + kAside), 1);
    }
}

// At most a few unusable saves are kept, the newest ones.
TEST_F(SaveProblems, OnlyTheNewestUnusableSavesAreKept) {
    driver.reset();
    const TempFolder folder;
    TestDriver::Options sameFolder;
    sameFolder.dataDir = folder.path().string();
    for (int minute = 0; minute < 5; ++minute) {
        Plant(folder.path() / "GameInfo.dat", Bytes(40, static_cast<uint8_t>(minute)));
        TestDriver run(sameFolder);
        Clock::SetFixed({2026, 3, 4, 5, minute, 0});
        run.LoadScene("scenes/progress.json");
        run.Step();
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GameInfo.dat", "GameInfo.dat.bad-2026-03-04-050200",
                                               "GameInfo.dat.bad-2026-03-04-050300",
                                               "GameInfo.dat.bad-2026-03-04-050400"}));
    EXPECT_EQ(ReadFile(folder.path() / "GameInfo.dat.bad-2026-03-04-050400"), Bytes(40, 4));
}

// A save the player may not read (a run under another user left it) is never replaced: the
// game plays on the first-run progress, saves nothing until it restarts, and says so once.
TEST_F(SaveProblems, SaveThatCannotBeReadIsNeverReplaced) {
    const Bytes saved = SaveFileWriter::Write(Progress());
    Plant(SavePath(), saved);
    Injected denied(storage::Step::open, EACCES);
    GameManager& gm = Start();
    EXPECT_EQ(gm.stars, 10);
    EXPECT_EQ(gm.hiScore, 0);
    EXPECT_NE(Notice().find("can't be read"), std::string::npos) << Notice();
    EXPECT_EQ(LinesWith("GameInfo.dat: open: Permission denied"), 1);

    gm.stars = 12;
    gm.Save();
    driver->engine().RequestReload();
    driver->Step(0.5f, 20);
    gm.Save();
    EXPECT_EQ(ReadFile(SavePath()), saved);
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
    EXPECT_EQ(Notice(), "");  // shown once, and gone
}

// Saves that fail (a full disk, a folder that cannot be written): the progress stays in
// memory, each cause is logged once, and the player is told once, at the first failure.
TEST_F(SaveProblems, FailedSavesAreLoggedOncePerCauseAndSaidOnce) {
    GameManager& gm = Start();
    EXPECT_EQ(Notice(), "");
    {
        Injected full(storage::Step::write, ENOSPC);
        gm.stars = 11;
        gm.Save();
        EXPECT_EQ(Notice(), "Your progress can't be saved: the disk is full.");
        gm.Save();
        gm.Save();
    }
    driver->Step(1, 10);  // the notice goes
    {
        Injected readOnly(storage::Step::create, EROFS);
        gm.Save();
        gm.Save();
    }
    EXPECT_EQ(LinesWith("save failed: "), 2);
    EXPECT_EQ(LinesWith("write: No space left on device"), 1);
    EXPECT_EQ(LinesWith("make the temporary file: Read-only file system"), 1);
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(Saved(), kFirstRun);

    gm.Save();
    EXPECT_EQ(Saved(), "0 1 0 1 1 [100000] 0 11");
}

// A folder that cannot be written is found at start, before the player trusts a save.
TEST_F(SaveProblems, UnwritableFolderIsSaidAtStart) {
    Plant(SavePath(), SaveFileWriter::Write(Progress()));
    Injected readOnly(storage::Step::create, EACCES);
    GameManager& gm = Start();
    EXPECT_EQ(gm.stars, 77);
    EXPECT_EQ(Notice(), "Your progress can't be saved: its folder can't be written to.");
    gm.Save();
    EXPECT_EQ(LinesWith("save failed: "), 1);
}

// A folder where the save belongs is left alone, and the failed saves are said.
TEST_F(SaveProblems, FolderAtTheSavePathIsSaid) {
    fs::create_directory(SavePath());
    GameManager& gm = Start();
    EXPECT_EQ(gm.stars, 10);
    EXPECT_TRUE(fs::is_directory(SavePath()));
    EXPECT_EQ(Notice(), "Your progress can't be saved: a folder stands in its place.");
}

// Temporary files of saves cut short by a crash are removed at start; the rest stays.
TEST_F(SaveProblems, StartRemovesTheTemporariesOfCrashedSaves) {
    Plant(SavePath(), SaveFileWriter::Write(Progress()));
    for (const char* name : {".GameInfo.dat.Ab12Cd", ".GameInfo.dat.x9Y8z7", "notes.txt"})
        Plant(Data() / name, Bytes(300, 1));
    Start();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat", "notes.txt"}));
}

// A save kept elsewhere through a link loads, and saving keeps the link a link.
TEST_F(SaveProblems, LinkedSaveStaysALink) {
    fs::create_directory(Data() / "elsewhere");
    Plant(Data() / "elsewhere" / "mine.dat", SaveFileWriter::Write(Progress()));
    fs::create_symlink("elsewhere/mine.dat", SavePath());
    GameManager& gm = Start();
    EXPECT_EQ(gm.stars, 77);
    gm.stars = 78;
    gm.Save();
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(Saved(), "0 1 321 1 1 [110000] 1 78");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat", "elsewhere"}));
}
