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
        std::string pattern = (fs::temp_directory_path() / "contrail-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        target = (dir / "GameInfo.dat").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    void Plant(const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string target;
};

const Bytes kOld(300, 0xAA);
const Bytes kNew{1, 2, 3, 4, 5};

}  // namespace

TEST_F(StorageTest, ReadWholeFileReturnsTheExactBytes) {
    Bytes all(70000);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 7);
    for (const Bytes& content : {Bytes{}, kNew, all}) {
        Plant(target, content);
        const auto r = storage::ReadWholeFile(target);
        ASSERT_TRUE(r.bytes) << r.error;
        EXPECT_EQ(*r.bytes, content);
        EXPECT_TRUE(r.error.empty());
    }
}

TEST_F(StorageTest, ReadWholeFileFailsOnWhatIsNotAReadableFile) {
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
    ASSERT_TRUE(storage::WriteFileAtomic(target, kNew));
    EXPECT_EQ(Contents(target), kNew);
    ASSERT_TRUE(storage::WriteFileAtomic(target, {}));
    EXPECT_EQ(Contents(target), Bytes{});
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
}

TEST_F(StorageTest, RelativePathWritesIntoTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const bool ok = storage::WriteFileAtomic("GameInfo.dat", kNew);
    fs::current_path(before);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Contents(target), kNew);
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
}

TEST_F(StorageTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    Plant(target, kOld);

    // The target path names a folder: the rename fails after the temporary was written.
    fs::create_directory(dir / "taken");
    Plant((dir / "taken" / "inside").string(), kOld);
    EXPECT_FALSE(storage::WriteFileAtomic((dir / "taken").string(), kNew));
    EXPECT_EQ(Contents((dir / "taken" / "inside").string()), kOld);

    // The folder does not exist.
    EXPECT_FALSE(storage::WriteFileAtomic((dir / "none" / "GameInfo.dat").string(), kNew));

    // The disk fills up in the middle of the write (a file size limit stands in for it).
    const bool failed = child_process::RunsToZero([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return storage::WriteFileAtomic(target, Bytes(1000, 0x55)) ? 1 : 0;
    });
    EXPECT_TRUE(failed) << "the write did not fail";

    EXPECT_EQ(Contents(target), kOld);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GameInfo.dat", "taken"}));
}

TEST_F(StorageTest, FailedWriteInReadOnlyFolderLeavesTheOldFileWhole) {
    Plant(target, kOld);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere (root)";

    EXPECT_FALSE(storage::WriteFileAtomic(target, kNew));
    EXPECT_EQ(Contents(target), kOld);
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameInfo.dat"});
}
