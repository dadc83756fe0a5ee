// The data folder's hold: a window's is sole, runs without a window share theirs, and the hold
// goes with its owner.
#include "platform/services/FolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace {

using Kind = FolderLock::Kind;

TEST(FolderLock, ASoleHoldExcludesEveryOtherAndSharedHoldsOnlyASoleOne) {
    struct Case {
        Kind first, second;
        bool secondTakes;
    } cases[] = {{Kind::sole, Kind::sole, false},
                 {Kind::sole, Kind::shared, false},
                 {Kind::shared, Kind::sole, false},
                 {Kind::shared, Kind::shared, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << " then " << int(c.second));
        TempDir dir;
        FolderLock first, second;
        ASSERT_TRUE(first.Take(dir.path().string(), c.first));
        EXPECT_EQ(second.Take(dir.path().string(), c.second), c.secondTakes);
    }
}

TEST(FolderLock, TheHoldGoesWithItsOwnerAndAnotherFolderIsFree) {
    TempDir dir, other;
    {
        FolderLock window;
        ASSERT_TRUE(window.Take(dir.path().string(), Kind::sole));
        FolderLock elsewhere;
        EXPECT_TRUE(elsewhere.Take(other.path().string(), Kind::sole));
        FolderLock moved = std::move(window);
        FolderLock second;
        EXPECT_FALSE(second.Take(dir.path().string(), Kind::sole)) << "moved, still held";
    }
    FolderLock next;
    EXPECT_TRUE(next.Take(dir.path().string(), Kind::sole));
    // A folder that cannot hold the lock file has nothing to guard.
    FolderLock missing;
    EXPECT_TRUE(missing.Take((dir.path() / "no" / "such").string(), Kind::sole));
}

}  // namespace
