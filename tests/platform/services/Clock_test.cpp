// The local clock the game reads for file names, and its file stamp.

#include "platform/services/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Clock, FileStampsPadEveryFieldToItsWidth) {
    const std::vector<std::pair<LocalTime, std::string>> cases = {
        {{2031, 1, 3, 9, 5, 7}, "2031-01-03-090507"},
        {{1999, 12, 31, 23, 59, 59}, "1999-12-31-235959"},
        {{987, 10, 10, 0, 0, 0}, "0987-10-10-000000"},
    };
    for (auto& [t, stamp] : cases) EXPECT_EQ(Clock::FileStamp(t), stamp);
    Clock::SetFixed({2031, 1, 3, 9, 5, 7});
    EXPECT_EQ(Clock::Now().second, 7);
    Clock::Reset();
    EXPECT_GE(Clock::Now().year, 2024);
}

}  // namespace
