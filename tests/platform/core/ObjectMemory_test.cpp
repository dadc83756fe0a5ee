// The object memory hands out line-aligned blocks that never overlap, however sizes mix and
// blocks are freed and taken again.
#include "platform/core/ObjectMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Block {
    unsigned char* at;
    std::size_t bytes;
    unsigned char mark;
};

void Fill(const Block& b) {
    std::memset(b.at, b.mark, b.bytes);
}

bool Intact(const Block& b) {
    for (std::size_t i = 0; i < b.bytes; ++i)
        if (b.at[i] != b.mark) return false;
    return true;
}

TEST(ObjectMemory, BlocksAreAlignedAndKeepTheirBytesWhileOthersComeAndGo) {
    // Sizes on and around line multiples, and past the largest pooled size.
    const std::size_t sizes[] = {1, 40, 63, 64, 65, 128, 200, 256, 1000, 1024, 1025, 5000};
    std::vector<Block> live;
    unsigned char mark = 1;
    auto take = [&](std::size_t bytes) {
        Block b{static_cast<unsigned char*>(ObjectMemory::Allocate(bytes)), bytes, mark++};
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % 64, 0u) << bytes << " bytes";
        Fill(b);
        live.push_back(b);
    };
    // Enough of each size to run past one chunk of the small ones.
    for (int round = 0; round < 1100; ++round)
        for (std::size_t bytes : sizes)
            if (bytes <= 256 || round % 50 == 0) take(bytes);
    // Free every third block, then take as many again: the freed ones are reused.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 3 == 0)
            ObjectMemory::Free(live[i].at, live[i].bytes);
        else
            kept.push_back(live[i]);
    }
    const std::size_t freed = live.size() - kept.size();
    live = kept;
    for (std::size_t i = 0; i < freed; ++i) take(sizes[i % std::size(sizes)]);

    for (const Block& b : live) ASSERT_TRUE(Intact(b)) << b.bytes << " bytes, mark " << +b.mark;
    for (const Block& b : live) ObjectMemory::Free(b.at, b.bytes);
}

}  // namespace
