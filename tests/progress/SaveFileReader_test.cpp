/*
 * Checks decoding of the save stream: what the writer made and a stored .NET file must give back
 * the same values, equivalent encodings must be accepted, and cut or damaged streams must end in
 * an error instead of a record. Patched streams start from the bytes SaveFileWriter makes for the
 * three-skin first-run record, changed at offsets taken from Layout. Those offsets hold only while
 * the writer keeps its record sizes and order, so a change there has to be followed in Layout and
 * in the damage table.
 */
#include "progress/SaveFileReader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>

#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"
#include "support/ChildProcess.h"

using namespace save_test;

namespace {

// Where the records of a stream from our writer start.
struct Layout {
    std::size_t library = 17;
    std::size_t cls;
    std::size_t values;
    std::size_t array;
    std::size_t end;

    // Holds only for a stream with a skin list: a null list takes one byte among the values in
    // place of a five-byte reference, and no array record follows.
    explicit Layout(std::size_t skins) {
        // 22 is the 17-byte header plus the library record's type byte and 4-byte id; the prefixed
        // name comes next.
        cls = 22 + PrefixedString(SaveFileWriter::kLibraryName).size();
        values = cls + 131;
        // The values are four one-byte flags, three 4-byte integers and the list's reference, a
        // type byte plus a 4-byte id: 4 + 12 + 5 = 21.
        array = values + 21;
        // An array record has a type byte, id, length and element type (1 + 4 + 4 + 1), then one
        // byte per skin.
        end = array + 10 + skins;
    }
};

void ExpectReadsAs(const Bytes& bytes, const GameData& expected) {
    const SaveReadResult r = SaveFileReader::Read(bytes);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(Describe(*r.data), Describe(expected));
}

// Overwrites without changing the size, so later offsets stay valid; at plus the patch length must
// lie within b.
void Put(Bytes& b, std::size_t at, std::initializer_list<uint8_t> patch) {
    std::copy(patch.begin(), patch.end(), b.begin() + at);
}

}  // namespace

TEST(SaveFileReader, ReadsBackWhatTheWriterWrote) {
    auto many = std::make_shared<std::vector<bool>>(300);
    for (std::size_t i = 0; i < many->size(); i += 7) (*many)[i] = true;
    const GameData cases[] = {
        FirstRunThreeSkins(),
        MakeData(false, false, 0, false, false, nullptr, 0, 0),
        MakeData(true, true, 1, true, false, Skins({}), 0, 5),
        MakeData(false, true, INT32_MIN, false, true, Skins({false, true}), -1, INT32_MAX),
        MakeData(true, false, 123456, true, true, many, 299, -40),
    };
    for (const GameData& data : cases) {
        SCOPED_TRACE(Describe(data));
        ExpectReadsAs(SaveFileWriter::Write(data), data);
    }
}

TEST(SaveFileReader, NullListStaysDistinctFromEmptyList) {
    const auto null =
        SaveFileReader::Read(SaveFileWriter::Write(MakeData(0, 1, 0, 1, 1, nullptr, 0, 10)));
    ASSERT_TRUE(null) << null.error;
    EXPECT_EQ(null.data->getSkinUnlocked(), nullptr);

    const auto empty =
        SaveFileReader::Read(SaveFileWriter::Write(MakeData(0, 1, 0, 1, 1, Skins({}), 0, 10)));
    ASSERT_TRUE(empty) << empty.error;
    ASSERT_NE(empty.data->getSkinUnlocked(), nullptr);
    EXPECT_TRUE(empty.data->getSkinUnlocked()->empty());
}

TEST(SaveFileReader, ReadsTheDotnetSerializersFile) {
    const Bytes dotnet = ReadFile(FixturesDir() / kDotnetFixture);
    ASSERT_EQ(dotnet.size(), 256u) << "fixture missing or changed under " << FixturesDir();
    ExpectReadsAs(dotnet, FirstRunThreeSkins());
}

// Other valid encodings of the same record: another library, other ids that agree with each
// other, flags other than 1 meaning true.
TEST(SaveFileReader, AcceptsEquivalentEncodings) {
    const Bytes base = SaveFileWriter::Write(FirstRunThreeSkins());
    const std::size_t ourField = PrefixedString(SaveFileWriter::kLibraryName).size();
    const Layout at(3);

    // The prefix stores seven bits of the length per byte, so lengths 0, 300 and 20000 need one,
    // two and three bytes, and each moves the later records by a different amount.
    ExpectReadsAs(WithLibraryName(base, ourField, ""), FirstRunThreeSkins());
    ExpectReadsAs(WithLibraryName(base, ourField, std::string(300, 'x')), FirstRunThreeSkins());
    ExpectReadsAs(WithLibraryName(base, ourField, std::string(20000, 'y')), FirstRunThreeSkins());

    // The writer numbers the root 1, the library 2 and the array 3. Each new id goes in at both
    // places that carry it, because a change at one place alone is among the damages that must be
    // refused.
    Bytes ids = base;
    Put(ids, 1, {5, 0, 0, 0});               // root id in the header ...
    Put(ids, at.cls + 1, {5, 0, 0, 0});      // ... and on the class record
    Put(ids, at.library + 1, {7, 0, 0, 0});  // library id ...
    Put(ids, at.cls + 127, {7, 0, 0, 0});    // ... and where the class names it
    Put(ids, at.values + 9, {9, 0, 0, 0});   // the reference ...
    Put(ids, at.array + 1, {9, 0, 0, 0});    // ... and the array it refers to
    Put(ids, 5, {0, 0, 0, 0});               // header id, unused
    ExpectReadsAs(ids, FirstRunThreeSkins());

    Bytes flags = base;
    flags[at.values + 1] = 0x02;  // isMusicOn
    flags[at.array + 10] = 0xFF;  // skin 0
    ExpectReadsAs(flags, FirstRunThreeSkins());

    // What follows the end record is not read (a stray byte, the start of a second stream).
    for (const Bytes& tail : {Bytes{0x00}, Bytes{0x0B}, Bytes{0x00, 0x01, 0x00}}) {
        Bytes trailing = base;
        trailing.insert(trailing.end(), tail.begin(), tail.end());
        ExpectReadsAs(trailing, FirstRunThreeSkins());
    }
}

TEST(SaveFileReader, RejectsEveryCutShortFile) {
    const Bytes streams[] = {
        SaveFileWriter::Write(FirstRunThreeSkins()),
        SaveFileWriter::Write(MakeData(0, 1, 0, 1, 1, nullptr, 0, 10)),
        ReadFile(FixturesDir() / kDotnetFixture),
    };
    for (const Bytes& full : streams) {
        ASSERT_FALSE(full.empty());
        // Stops one short of the full size, so the longest prefix lacks just the end record. A
        // reader running past n would find the genuine bytes and be caught by accepting.
        for (std::size_t n = 0; n < full.size(); ++n) {
            const auto r = SaveFileReader::Read(std::span(full.data(), n));
            ASSERT_FALSE(r) << "accepted the first " << n << " of " << full.size() << " bytes";
            EXPECT_FALSE(r.error.empty());
        }
    }
}

// The length is checked against the input before anything is allocated for it: under an
// address-space limit far below 256 MiB the read must still end in a plain error.
TEST(SaveFileReader, HugeArrayLengthAllocatesNothing) {
    Bytes bytes = SaveFileWriter::Write(FirstRunThreeSkins());
    // Sets the array length to 0x7FFFFFFF, little-endian; at one bit per flag, a vector<bool> of
    // that size would take the 256 MiB.
    Put(bytes, Layout(3).array + 5, {0xFF, 0xFF, 0xFF, 0x7F});

    // The hard limit drops too and cannot be raised again without privileges, so this happens in a
    // child process.
    const bool plainError = child_process::RunsToZero([&] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first number in statm is the address space in use, in pages; the child may grow by
        // 64 MiB beyond it.
        const rlim_t room = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (64 << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        return SaveFileReader::Read(bytes) ? 1 : 0;
    });
    EXPECT_TRUE(plainError);
}

namespace {

struct Damage {
    const char* what;
    // A plain function pointer, so the lambdas may capture nothing; those returning a literal must
    // spell out std::size_t, as a deduced int would not convert.
    std::size_t (*at)(const Layout&);
    std::size_t erase;  // bytes replaced by `insert`
    // May be longer than the bytes erased, which shifts the rest: for the namespace case the
    // name's length byte 8 becomes 13 followed by 'Game.', so the name reads Game.GameData. The
    // prefix FF FF 03 means 127 + 127 * 128 + 3 * 16384 = 65535 characters.
    Bytes insert;
};

// Each case damages a first-run three-skin stream in one place.
const Damage kDamages[] = {
    {"header record type", [](const Layout&) -> std::size_t { return 0; }, 1, {0x01}},
    {"major version 2", [](const Layout&) -> std::size_t { return 9; }, 1, {0x02}},
    {"minor version 1", [](const Layout&) -> std::size_t { return 13; }, 1, {0x01}},
    {"no library record", [](const Layout& s) { return s.library; }, 1, {0x05}},
    {"library name prefix too long",
     [](const Layout& s) { return s.library + 5; },
     1,
     {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"library name longer than the file",
     [](const Layout& s) { return s.library + 5; },
     1,
     {0xFF, 0xFF, 0x03}},
    {"system class record", [](const Layout& s) { return s.cls; }, 1, {0x04}},
    {"class record without types", [](const Layout& s) { return s.cls; }, 1, {0x03}},
    {"root id differs from header", [](const Layout& s) { return s.cls + 1; }, 1, {0x02}},
    {"class of another name", [](const Layout& s) { return s.cls + 13; }, 1, {'X'}},
    {"class in a namespace",
     [](const Layout& s) { return s.cls + 5; },
     1,
     {13, 'G', 'a', 'm', 'e', '.'}},
    {"seven members", [](const Layout& s) { return s.cls + 14; }, 1, {0x07}},
    {"negative member count",
     [](const Layout& s) { return s.cls + 14; },
     4,
     {0xFF, 0xFF, 0xFF, 0xFF}},
    {"member of another name", [](const Layout& s) { return s.cls + 52; }, 1, {'H'}},
    {"hiScore as an array", [](const Layout& s) { return s.cls + 113; }, 1, {0x07}},
    {"skinUnlocked as an object", [](const Layout& s) { return s.cls + 116; }, 1, {0x02}},
    {"hiScore as a Boolean", [](const Layout& s) { return s.cls + 121; }, 1, {0x01}},
    {"stars as Int64", [](const Layout& s) { return s.cls + 126; }, 1, {0x09}},
    {"array of Int32", [](const Layout& s) { return s.cls + 124; }, 1, {0x08}},
    {"unknown library", [](const Layout& s) { return s.cls + 127; }, 1, {0x04}},
    {"member value neither reference nor null",
     [](const Layout& s) { return s.values + 8; },
     1,
     {0x0B}},
    {"reference to the root", [](const Layout& s) { return s.values + 9; }, 1, {0x01}},
    {"dangling reference", [](const Layout& s) { return s.values + 9; }, 1, {0x04}},
    {"array of objects", [](const Layout& s) { return s.array; }, 1, {0x10}},
    {"array length 2^31", [](const Layout& s) { return s.array + 5; }, 4, {0x00, 0x00, 0x00, 0x80}},
    {"array length 2^31 - 1",
     [](const Layout& s) { return s.array + 5; },
     4,
     {0xFF, 0xFF, 0xFF, 0x7F}},
    {"array longer than the file", [](const Layout& s) { return s.array + 5; }, 1, {0x05}},
    {"array element type Int32", [](const Layout& s) { return s.array + 9; }, 1, {0x08}},
    {"no end record", [](const Layout& s) { return s.end; }, 1, {0x0A}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Damage's namespace;
// otherwise failures would show the struct as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.what;
}

class SaveFileReaderDamage : public testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(SaveFileReaderDamage, IsAnErrorNotARecord) {
    const Damage& d = GetParam();
    Bytes bytes = SaveFileWriter::Write(FirstRunThreeSkins());
    const std::size_t at = d.at(Layout(3));
    bytes.erase(bytes.begin() + at, bytes.begin() + at + d.erase);
    bytes.insert(bytes.begin() + at, d.insert.begin(), d.insert.end());

    const auto r = SaveFileReader::Read(bytes);
    EXPECT_FALSE(r) << d.what << " was accepted";
    EXPECT_NE(r.error.find("offset"), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileReaderDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so two descriptions must still differ after the
                             // replacement: 'array length 2^31' gives array_length_2_31.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
