/*
 * Runs the storage functions against real files in a new folder for each test, then checks both
 * what they return and what is left on disk. Tests plant files, call into storage, and compare
 * contents and the folder's sorted names, so a forgotten temporary shows up as an extra entry.
 * Some failures come from the file system itself, others from storage::InjectFailure. An injected
 * failure stays set from one call to the next, so it must be cleared with an error of 0 before a
 * later call can succeed.
 */
#include "platform/services/Storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X's, so it needs a buffer it may
        // change, and the string can be copied into dir only after the call.
        std::string pattern = (fs::temp_directory_path() / "contrail-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        target = (dir / "GameInfo.dat").string();
    }
    void TearDown() override {
        std::error_code ec;
        // Entries can be deleted only from a folder its owner may write to and enter, so those
        // rights come back before remove_all.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // Opening cuts an existing file to nothing first. The stream is a temporary object, closed at
    // the end of the statement, so the bytes are written out before the caller goes on.
    void Plant(const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A path that cannot be opened gives the same empty result as an empty file, so a test
    // expecting no bytes needs Entries to show that the file is there.
    Bytes Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A directory iterator has no set order, hence the sort. It compares bytes, so names with a
    // leading dot come before capitals, and capitals before small letters. What lies in subfolders
    // is not listed.
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string target;
};

// The two contents share no byte value, and the old one is longer: writing kNew over it without
// cutting the file would leave 295 old bytes behind.
const Bytes kOld(300, 0xAA);
const Bytes kNew{1, 2, 3, 4, 5};

}  // namespace

TEST_F(StorageTest, ReadWholeFileReturnsTheExactBytes) {
    Bytes all(70000);
    // The values wrap at 256 (i = 37 gives 259, stored as 3). As 7 is odd, every byte value turns
    // up, zero and line ends included.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 7);
    for (const Bytes& content : {Bytes{}, kNew, all}) {
        Plant(target, content);
        const auto r = storage::ReadWholeFile(target);
        // Tests that there is a result, not that it has a size: an empty file is a successful read
        // of no bytes.
        ASSERT_TRUE(r.bytes) << r.error;
        EXPECT_EQ(*r.bytes, content);
        EXPECT_TRUE(r.error.empty());
    }
}

TEST_F(StorageTest, ReadWholeFileFailsOnWhatIsNotAReadableFile) {
    // One byte over the limit of 100 used below; the last check reads the same file with 101, so
    // the limit itself is still allowed.
    Plant(target, Bytes(101, 0));
    fs::create_directory(dir / "folder");
    const struct {
        std::string path;
        std::size_t maxBytes;
    } cases[] = {
        {(dir / "missing.dat").string(), storage::kDefaultMaxRead},
        {(dir / "folder").string(), storage::kDefaultMaxRead},
        {target, 100},
    };
    for (const auto& c : cases) {
        const auto r = storage::ReadWholeFile(c.path, c.maxBytes);
        EXPECT_FALSE(r.bytes) << c.path;
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
    }
    EXPECT_TRUE(storage::ReadWholeFile(target, 101).bytes);
}

TEST_F(StorageTest, WriteFileAtomicCreatesAndReplacesLeavingOnlyTheTarget) {
    ASSERT_TRUE(storage::WriteFileAtomic(target, kOld));
    EXPECT_EQ(Contents(target), kOld);
    // Long, then short, then empty: each write must replace the whole file, not just its
    // beginning.
    ASSERT_TRUE(storage::WriteFileAtomic(target, kNew));
    EXPECT_EQ(Contents(target), kNew);
    ASSERT_TRUE(storage::WriteFileAtomic(target, {}));
    EXPECT_EQ(Contents(target), Bytes{});
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
}

TEST_F(StorageTest, RelativePathWritesIntoTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    // The working folder belongs to the whole process. The result is kept in a variable so that
    // the old folder is back before ASSERT_TRUE can leave the test.
    const bool ok = static_cast<bool>(storage::WriteFileAtomic("GameInfo.dat", kNew));
    fs::current_path(before);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Contents(target), kNew);
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
}

TEST_F(StorageTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    Plant(target, kOld);

    // The target path names a folder: the rename fails after the temporary was written.
    fs::create_directory(dir / "taken");
    // Its contents show afterwards that the failed rename left the folder and what it held alone.
    Plant((dir / "taken" / "inside").string(), kOld);
    EXPECT_FALSE(storage::WriteFileAtomic((dir / "taken").string(), kNew));
    EXPECT_EQ(Contents((dir / "taken" / "inside").string()), kOld);

    // The folder does not exist.
    EXPECT_FALSE(storage::WriteFileAtomic((dir / "none" / "GameInfo.dat").string(), kNew));

    // The disk fills up in the middle of the write (a file size limit stands in for it).
    const bool failed = child_process::RunsToZero([&] {
        // By default this signal ends the process. Ignored, it lets the write past the limit
        // return an error that WriteFileAtomic can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit drop to 64 bytes, and an ordinary user cannot raise the
        // hard one again, so this runs in a child process.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Turned round on purpose: 0 means that the write failed, which is the outcome wanted
        // here.
        return storage::WriteFileAtomic(target, Bytes(1000, 0x55)) ? 1 : 0;
    });
    EXPECT_TRUE(failed) << "the write did not fail";

    EXPECT_EQ(Contents(target), kOld);
    // Covers all three failures at once: no temporary is left, and the missing folder "none" was
    // not created along the way.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat", "taken"}));
}

// Failures the system gives only to some users (a root user may write anywhere), injected
// where the system would report them: each leaves the old file whole and no temporary, and
// says where and why.
TEST_F(StorageTest, EachFailingStepLeavesTheOldFileWhole) {
    const struct {
        storage::Step step;
        int err;
        const char* cause;
    } cases[] = {
        {storage::Step::create, EACCES, "make the temporary file: Permission denied"},
        {storage::Step::create, EROFS, "make the temporary file: Read-only file system"},
        {storage::Step::write, ENOSPC, "write: No space left on device"},
        {storage::Step::rename, EACCES, "rename into place: Permission denied"},
    };
    Plant(target, kOld);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        storage::InjectFailure(c.step, c.err);
        const storage::WriteResult r = storage::WriteFileAtomic(target, kNew);
        // The check a start makes finds what makes the temporary file fail.
        EXPECT_EQ(static_cast<bool>(storage::ProbeWritable(target)),
                  c.step != storage::Step::create);
        // Cleared only after the probe, which has to meet the same failure as the write. The probe
        // is expected to fail for create alone; with write or rename set it still succeeds.
        storage::InjectFailure(c.step, 0);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.cause, c.cause);
        EXPECT_EQ(r.error, target + ": " + c.cause);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Contents(target), kOld);
        EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
    }
    EXPECT_TRUE(storage::ProbeWritable(target));
    EXPECT_TRUE(storage::WriteFileAtomic(target, kNew));
}

// Why a read failed, as the save's owner must tell them apart: nothing there, not allowed,
// something that is not a file (a pipe is refused at once instead of blocking the game).
TEST_F(StorageTest, ReadFailuresSayWhy) {
    Plant(target, kOld);
    fs::create_directory(dir / "folder");
    // Opening a pipe to read normally waits for a writer, and there is none here, so a read that
    // did not refuse it would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    using storage::ReadFailure;
    EXPECT_EQ(storage::ReadWholeFile((dir / "missing").string()).failure, ReadFailure::missing);
    EXPECT_EQ(storage::ReadWholeFile((dir / "folder").string()).failure, ReadFailure::folder);
    EXPECT_EQ(storage::ReadWholeFile((dir / "pipe").string()).failure, ReadFailure::notRegular);
    // The kind of file is judged after following the link, so a link to a pipe is refused like the
    // pipe.
    EXPECT_EQ(storage::ReadWholeFile((dir / "link-to-pipe").string()).failure,
              ReadFailure::notRegular);
    EXPECT_EQ(storage::ReadWholeFile(target, 10).failure, ReadFailure::tooLarge);
    storage::InjectFailure(storage::Step::open, EACCES);
    const auto denied = storage::ReadWholeFile(target);
    storage::InjectFailure(storage::Step::open, 0);
    EXPECT_EQ(denied.failure, ReadFailure::denied);
    EXPECT_EQ(denied.error, target + ": open: Permission denied");
    EXPECT_EQ(storage::ReadWholeFile(target).failure, ReadFailure::none);
}

// A save that is a symbolic link stays one: the file it leads to is replaced, and its
// temporary file goes beside that file.
TEST_F(StorageTest, WritingThroughALinkKeepsTheLink) {
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real" / "save.dat";
    Plant(real.string(), kOld);
    // The link's text is relative, and the system resolves it from the folder holding the link,
    // not from the working folder.
    fs::create_symlink("real/save.dat", target);
    ASSERT_TRUE(storage::WriteFileAtomic(target, kNew));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(Contents(real.string()), kNew);
    // A link to a file not there yet makes it there.
    fs::remove(real);
    // The link now leads nowhere, but its folder still exists, so the write can create the file
    // there.
    ASSERT_TRUE(storage::WriteFileAtomic(target, kOld));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(Contents(real.string()), kOld);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat", "real"}));
}

TEST_F(StorageTest, KeepAsideMovesTheFileAndKeepsTheNewestFew) {
    // The repeated stamp forces a name clash, settled by adding "-2". With three kept, the fourth
    // call pushes out the oldest, the first one without a suffix.
    const char* stamps[] = {"2026-01-01-100000", "2026-01-01-100000", "2026-01-02-090000",
                            "2026-01-03-080000"};
    std::vector<std::string> names;
    for (const char* stamp : stamps) {
        Plant(target, kOld);
        const storage::WriteResult r = storage::KeepAside(target, stamp, 3);
        ASSERT_TRUE(r) << r.error;
        // On success, cause carries the new file's name instead of a reason.
        names.push_back(r.cause);
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "GameInfo.dat.bad-2026-01-01-100000", "GameInfo.dat.bad-2026-01-01-100000-2",
                  "GameInfo.dat.bad-2026-01-02-090000", "GameInfo.dat.bad-2026-01-03-080000"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat.bad-2026-01-01-100000-2",
                                                   "GameInfo.dat.bad-2026-01-02-090000",
                                                   "GameInfo.dat.bad-2026-01-03-080000"}));
    EXPECT_EQ(Contents((dir / names.back()).string()), kOld);

    Plant(target, kOld);
    storage::InjectFailure(storage::Step::rename, EACCES);
    EXPECT_FALSE(storage::KeepAside(target, "2026-01-04-000000", 3));
    storage::InjectFailure(storage::Step::rename, 0);
    EXPECT_EQ(Contents(target), kOld);
}

// A crash inside a write leaves its temporary file; the next start removes those, and only
// those.
TEST_F(StorageTest, StaleTemporariesAreRemoved) {
    Plant(target, kOld);
    for (const char* name :
         {".GameInfo.dat.a1B2c3", ".GameInfo.dat.zzzzzz", ".GameInfo.dat.toolong",
          ".GameInfo.dat.short", ".Other.dat.a1B2c3", "GameInfo.dat.bad-1"})
        Plant((dir / name).string(), kNew);
    // The ending "folder" has six characters like the two names that are removed, but this is a
    // directory, so it stays. "toolong" has seven and "short" five, so neither matches.
    fs::create_directory(dir / ".GameInfo.dat.folder");
    EXPECT_EQ(storage::RemoveStaleTemporaries(target), 2);
    EXPECT_EQ(Entries(), (std::vector<std::string>{".GameInfo.dat.folder", ".GameInfo.dat.short",
                                                   ".GameInfo.dat.toolong", ".Other.dat.a1B2c3",
                                                   "GameInfo.dat", "GameInfo.dat.bad-1"}));
}

TEST_F(StorageTest, MadeFoldersAreTheOwnersOnly) {
    fs::create_directory(dir / "open");
    // Set in a separate step because the process's umask can take rights away from a folder as it
    // is created, but not from this call.
    fs::permissions(dir / "open", fs::perms::all);
    ASSERT_TRUE(storage::MakeFolder((dir / "open" / "a" / "b").string()));
    for (const fs::path& made : {dir / "open" / "a", dir / "open" / "a" / "b"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // A folder that was already there keeps its rights, and asking for it again counts as success.
    EXPECT_EQ(fs::status(dir / "open").permissions() & fs::perms::all, fs::perms::all);
    EXPECT_TRUE(storage::MakeFolder((dir / "open").string()));
}

// A folder that cannot be made says which part stands in the way and why.
TEST_F(StorageTest, AFolderThatCannotBeMadeSaysWhy) {
    Plant((dir / "file").string(), kNew);
    const std::string file = (dir / "file").string();
    // When the file stands at the requested path itself, the cause names no path. When it stands
    // higher up, the cause starts with that part: for file/sub/deeper it names file.
    struct Case {
        std::string folder, cause;
    };
    for (const Case& c : {Case{file, "a file stands in its place"},
                          Case{file + "/sub", file + ": a file stands in its place"},
                          Case{file + "/sub/deeper", file + ": a file stands in its place"}}) {
        const storage::WriteResult r = storage::MakeFolder(c.folder);
        EXPECT_FALSE(r) << c.folder;
        EXPECT_EQ(r.cause, c.cause) << c.folder;
        EXPECT_EQ(r.error, c.folder + ": cannot create the folder: " + c.cause);
    }
}
