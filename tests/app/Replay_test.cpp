// The replay file: what is written reads back the same, and anything damaged, cut short or
// out of bounds is refused with a reason instead of being played differently.
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Both tests of sealed content and of round trips build on this one value, so a change to the
// version text, scene name or save length here shifts the offsets worked out by hand further down.
// The save holds 0 and 255 to cover both ends of a byte, and the busy frame sits between two quiet
// ones so that frames with and without events follow each other.
Replay Sample() {
    Replay r;
    r.programVersion = "1.2.3";
    r.seed = 7;
    r.signedOut = true;
    r.scene = "scenes/game.json";
    r.sceneHash = 0x1122334455667788ull;
    r.configHash = 42;
    r.save = std::vector<uint8_t>{0, 1, 2, 255};
    Replay::Frame quiet;
    quiet.dt = 1.0f / 60;
    Replay::Frame busy;
    busy.dt = 0.25f;
    busy.padX = -0.5f;
    busy.padY = 1;
    busy.events = {
        {0, 1001, 540, 960, "", false}, {3, 0, 0, 0, "Escape", true}, {4, 0, 0, 0, "", false}};
    r.frames = {quiet, busy, quiet};
    return r;
}

// Floats are compared exactly, since a replay must repeat the same numbers and not merely close
// ones.
void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.programVersion, b.programVersion);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.signedOut, b.signedOut);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.sceneHash, b.sceneHash);
    EXPECT_EQ(a.configHash, b.configHash);
    EXPECT_EQ(a.save, b.save);
    // A differing count leaves this helper at once, so the loop below never indexes past the end
    // of the shorter list; the calling test itself goes on.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const auto &fa = a.frames[i], &fb = b.frames[i];
        EXPECT_EQ(fa.dt, fb.dt);
        EXPECT_EQ(fa.padX, fb.padX);
        EXPECT_EQ(fa.padY, fb.padY);
        ASSERT_EQ(fa.events.size(), fb.events.size());
        for (size_t k = 0; k < fa.events.size(); ++k) {
            EXPECT_EQ(fa.events[k].kind, fb.events[k].kind);
            EXPECT_EQ(fa.events[k].id, fb.events[k].id);
            EXPECT_EQ(fa.events[k].x, fb.events[k].x);
            EXPECT_EQ(fa.events[k].y, fb.events[k].y);
            EXPECT_EQ(fa.events[k].key, fb.events[k].key);
            EXPECT_EQ(fa.events[k].down, fb.events[k].down);
        }
    }
}

// Puts a fresh checksum on a body changed on purpose, so the reader's other checks are seen.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    // Drops the old checksum, the last 8 bytes, so the input must be at least that long.
    bytes.resize(bytes.size() - 8);
    // FNV-1a, 64 bits: each byte is mixed in by xor before the multiplication, which wraps modulo
    // 2^64.
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(h >> (8 * i)));
    return bytes;
}

}  // namespace

TEST(Replay, WhatIsWrittenReadsBackTheSame) {
    std::string error;
    auto back = Replay::Read(Sample().Write(), error);
    ASSERT_TRUE(back) << error;
    ExpectSame(Sample(), *back);

    Replay noSave = Sample();
    noSave.save.reset();
    back = Replay::Read(noSave.Write(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->save) << "no save at the start stays no save, not an empty one";
}

TEST(Replay, EveryCutAndEveryChangedByteIsRefused) {
    const std::vector<uint8_t> good = Sample().Write();
    std::string error;
    // Stops one byte short of the full length, as the whole file is valid.
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(Replay::Read(std::span(good).first(n), error)) << "cut to " << n;
        EXPECT_FALSE(error.empty());
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bad = good;
        // Flipping a single bit guarantees that the byte differs from the original, whatever its
        // value.
        bad[at] ^= 0x20;
        EXPECT_FALSE(Replay::Read(bad, error)) << "byte " << at;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Replay, ASealedFileWithImpossibleContentIsRefusedWithItsReason) {
    const std::vector<uint8_t> good = Sample().Write();
    // Offsets of the sample's fields: magic 16, version 4, program version 4 + 5, seed 4,
    // flag 1, scene 4 + 16, hashes 16, save flag 1, save 4 + 4, frame count 4.
    const size_t version = 16, frameCount = 16 + 4 + 9 + 4 + 1 + 20 + 16 + 1 + 8;
    const size_t firstFrame = frameCount + 4;
    // Overwrites in place without changing the length, so the later offsets hold. The offsets add
    // up to 79 for the frame count and 83 for the first frame, whose time comes first.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, bytes.data(), bytes.size());
        return Resealed(b);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Numbers are stored lowest byte first: ff ff ff 7f is 2147483647 frames, and 00 00 c0 7f is
    // the float 0x7fc00000, a NaN.
    const Case cases[] = {
        {"the format before gamepad releases", with(version, {1, 0, 0, 0}), "format version 1"},
        {"a huge frame count", with(frameCount, {0xff, 0xff, 0xff, 0x7f}), "frame count"},
        {"a frame time that is not a number", with(firstFrame, {0, 0, 0xc0, 0x7f}), "finite"},
        {"bytes after the last frame", Resealed([&] {
             auto b = good;
             // The three zero bytes go in ahead of the old checksum, because resealing cuts off
             // the last 8 bytes.
             b.insert(b.end() - 8, 3, 0);
             return b;
         }()),
         "extra bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Read(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << " gave: " << error;
    }
    std::string error;
    // Not resealed: 64 bytes are enough to hold the 16 of the magic, and the reason must be the
    // wrong magic, not the checksum.
    EXPECT_FALSE(Replay::Read(std::vector<uint8_t>(64, 'x'), error));
    EXPECT_EQ(error, "not a replay file");
}
