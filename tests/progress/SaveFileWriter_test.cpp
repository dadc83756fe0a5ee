/*
 * Pins the exact bytes of the save stream, by fixed offsets and by comparison with a stored .NET
 * file whose library name is swapped for ours. The sizes add up from fixed record lengths: 185
 * bytes plus the library name with its prefix, plus one byte per skin. Without a list the stream
 * is 14 bytes shorter. Each test asserts the total size before slicing, because the slices are not
 * bounds-checked.
 */
#include "progress/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <climits>

#include "progress/SaveTestSupport.h"

using namespace save_test;

namespace {

// Includes the length prefix, and must stay above kValuesAt, which is initialized from it in order
// of definition.
const std::size_t L = PrefixedString(SaveFileWriter::kLibraryName).size();
// The member values follow the header (17), the library record (5 + L) and the class record.
const std::size_t kValuesAt = 17 + 5 + L + 131;

Bytes Slice(const Bytes& b, std::size_t from, std::size_t count) {
    return Bytes(b.begin() + from, b.begin() + from + count);
}

}  // namespace

TEST(SaveFileWriter, FirstRunWithThreeSkinsIsTheDotnetStreamUnderOurLibraryName) {
    const Bytes written = SaveFileWriter::Write(FirstRunThreeSkins());

    ASSERT_EQ(written.size(), 188 + L);
    EXPECT_EQ(Slice(written, 0, 17), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    Bytes library{0x0C, 0x02, 0x00, 0x00, 0x00};
    const Bytes name = PrefixedString(SaveFileWriter::kLibraryName);
    library.insert(library.end(), name.begin(), name.end());
    EXPECT_EQ(Slice(written, 17, 5 + L), library);
    EXPECT_EQ(Slice(written, kValuesAt, 21),
              (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x09, 0x03, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00}));
    // Thirteen bytes of array record, ten before the three flags, then the end record.
    EXPECT_EQ(Slice(written, written.size() - 14, 14),
              (Bytes{0x0F, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                     0x0B}));

    // Everything else, the class record above all, byte for byte as .NET writes it.
    const Bytes dotnet = ReadFile(FixturesDir() / kDotnetFixture);
    ASSERT_FALSE(dotnet.empty()) << "fixture missing under " << FixturesDir();
    EXPECT_EQ(written, WithLibraryName(dotnet, PrefixedString(kDotnetLibrary).size(),
                                       SaveFileWriter::kLibraryName));
}

TEST(SaveFileWriter, RecordWithoutListWritesObjectNullAndNoArray) {
    const Bytes written =
        SaveFileWriter::Write(MakeData(true, false, -2, false, true, nullptr, 7, INT32_MAX));

    // A null list shrinks the five-byte reference to one byte and drops the ten-byte array header:
    // 185 - 4 - 10 = 171.
    ASSERT_EQ(written.size(), 171 + L);
    // 4-byte integers are little-endian two's complement.
    EXPECT_EQ(Slice(written, kValuesAt, 18),
              (Bytes{0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x0A, 0x07, 0x00, 0x00, 0x00,
                     0xFF, 0xFF, 0xFF, 0x7F, 0x0B}));
}

TEST(SaveFileWriter, ArrayHoldsOneByteFlagPerSkinInOrder) {
    // At 128 a seven-bit length prefix would grow to two bytes; the array length stays a 4-byte
    // integer, with 1000 stored as E8 03 00 00.
    for (std::size_t n : {0u, 1u, 127u, 128u, 1000u}) {
        SCOPED_TRACE(n);
        auto skins = std::make_shared<std::vector<bool>>(n);
        for (std::size_t i = 0; i < n; ++i) (*skins)[i] = (i % 3 == 1);
        const Bytes written =
            SaveFileWriter::Write(MakeData(false, true, 0, true, true, skins, 0, 0));

        ASSERT_EQ(written.size(), 185 + L + n);
        const std::size_t arrayAt = kValuesAt + 21;
        const auto count = static_cast<uint32_t>(n);
        EXPECT_EQ(Slice(written, arrayAt, 10),
                  (Bytes{0x0F, 0x03, 0x00, 0x00, 0x00, static_cast<uint8_t>(count),
                         static_cast<uint8_t>(count >> 8), 0x00, 0x00, 0x01}));
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(written[arrayAt + 10 + i], i % 3 == 1 ? 1 : 0);
        EXPECT_EQ(written.back(), 0x0B);
    }
}
