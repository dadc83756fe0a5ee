// A save cut off by a crash must leave the file with the old record or the new one, whole.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/services/Storage.h"
#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"
#include "support/ChildProcess.h"

using namespace save_test;

namespace {

// The i-th save: every value follows from i, and the list length alternates so that a cut
// short or mixed file cannot pass for a whole one.
GameData Generation(int32_t i) {
    auto skins = std::make_shared<std::vector<bool>>(i % 2 ? 200 : 3);
    for (std::size_t k = 0; k < skins->size(); ++k) (*skins)[k] = (k + i) % 3 == 0;
    return MakeData(false, i % 2, i, i % 3 == 0, i % 5 == 0, skins, i % 7, -i);
}

// Loads the current save and writes the next generation, over and over, until killed.
int SaveForever(const std::string& path) {
    for (;;) {
        const auto file = storage::ReadWholeFile(path);
        if (!file.bytes) return 2;
        const auto loaded = SaveFileReader::Read(*file.bytes);
        if (!loaded) return 3;
        storage::WriteFileAtomic(path,
                                 SaveFileWriter::Write(Generation(loaded.data->getHiScore() + 1)));
    }
}

}  // namespace

TEST(SaveCrashSafety, KilledWriterLeavesOldOrNewRecordWhole) {
    const TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = (dir.path() / "GameInfo.dat").string();
    ASSERT_TRUE(storage::WriteFileAtomic(path, SaveFileWriter::Write(Generation(0))));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000);

    int32_t last = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = child_process::Start([&] { return SaveForever(path); });
        ASSERT_GE(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        const int status = child_process::Wait(child);
        ASSERT_TRUE(status >= 0 && WIFSIGNALED(status))
            << "writer stopped by itself, status " << status;

        const auto file = storage::ReadWholeFile(path);
        ASSERT_TRUE(file.bytes) << "kill " << kill << ": " << file.error;
        const auto loaded = SaveFileReader::Read(*file.bytes);
        ASSERT_TRUE(loaded) << "kill " << kill << ": " << loaded.error;
        const int32_t now = loaded.data->getHiScore();
        ASSERT_GE(now, last) << "kill " << kill << ": an older save came back";
        ASSERT_TRUE(loaded.data->SameValues(Generation(now))) << "kill " << kill;
        last = now;
    }
    // Without progress the kills proved nothing.
    EXPECT_GT(last, 20);
}
