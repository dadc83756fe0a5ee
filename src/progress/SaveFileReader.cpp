/*
 * Decodes a save stream in one forward pass and turns the first mismatch into an error text
 * instead of a record. Read wraps the bytes in a Cursor and gives it to Decode, which checks the
 * header, library and class description before it reads the values, the skin list and the end
 * mark. The cursor's position is what links one read to the next, so the order of calls in Decode
 * is the file's layout. A failed check throws Malformed, which Read catches.
 */
#include "progress/SaveFileReader.h"

#include <memory>
#include <string_view>
#include <vector>

#include "progress/SaveFileFormat.h"

namespace {

using namespace save_format;

struct Malformed {
    std::size_t offset;
    std::string what;
};

// Reads the stream front to back; every read checks what is left first.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }
    // pos_ never passes the end, since Need runs before each advance; otherwise this unsigned
    // difference would wrap to a huge count.
    std::size_t Left() const { return bytes_.size() - pos_; }

    [[noreturn]] void Fail(std::string what) const { throw Malformed{pos_, std::move(what)}; }

    uint8_t Byte(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    bool Bool(const char* what) { return Byte(what) != 0; }

    int32_t Int32(const char* what) {
        Need(4, what);
        uint32_t bits = 0;
        // Lowest byte first, whatever the host's byte order: 2C 01 00 00 gives 0x2C + 0x100 = 300.
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(bits);
    }

    // A length-prefixed string: at most five 7-bit groups, a length that fits in an int32
    // and in what is left of the input.
    std::string_view String(const char* what) {
        const std::size_t start = pos_;
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            const uint8_t b = Byte(what);
            // The fifth group adds bits 28 to 30, so it may be at most 7; that also bars a
            // continuation bit and so ends the loop here. The position goes back so that the error
            // points at the start of the prefix.
            if (group == 4 && b > 0x07) {
                pos_ = start;
                Fail(std::string("bad length prefix of ") + what);
            }
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        Need(length, what);
        // The view points into the input bytes and is valid only as long as they are.
        std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    void Expect(uint8_t wanted, const char* what) {
        const uint8_t got = Byte(what);
        if (got != wanted) {
            // Steps back so that the offset names the wrong byte, not the one after it.
            --pos_;
            Fail(std::string(what) + ": expected " + std::to_string(wanted) + ", got " +
                 std::to_string(got));
        }
    }

private:
    void Need(std::size_t count, const char* what) const {
        // Compares with what is left instead of adding to pos_, so a huge count cannot overflow
        // the sum.
        if (count > Left()) Fail(std::string("input ends inside ") + what);
    }

    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

GameData Decode(Cursor& in) {
    in.Expect(kSerializedStreamHeader, "header record type");
    const int32_t rootId = in.Int32("header root id");
    in.Int32("header id");  // not used by readers
    if (in.Int32("major version") != kMajorVersion) in.Fail("unsupported major version");
    if (in.Int32("minor version") != kMinorVersion) in.Fail("unsupported minor version");

    // The library that defines GameData; its name is not checked.
    in.Expect(kBinaryLibrary, "library record type");
    const int32_t libraryId = in.Int32("library id");
    in.String("library name");

    in.Expect(kClassWithMembersAndTypes, "class record type");
    if (in.Int32("object id") != rootId) in.Fail("root object id differs from the header's");
    if (in.String("class name") != kClassName) in.Fail("root is not a GameData");
    if (in.Int32("member count") != static_cast<int32_t>(kMembers.size()))
        in.Fail("wrong member count");
    for (const auto& member : kMembers) {
        if (in.String("member name") != member.name) {
            in.Fail("expected member " + std::string(member.name));
        }
    }
    for (const auto& member : kMembers) in.Expect(member.kind, "member kind");
    for (const auto& member : kMembers) in.Expect(member.type, "member type");
    if (in.Int32("class library id") != libraryId) in.Fail("class names an unknown library");

    GameData data;
    // These reads are written out by hand and must keep the order of kMembers, since the values
    // carry no names.
    data.setIsGameStartedFirstTime(in.Bool("isGameStartedFirstTime"));
    data.setIsMusicOn(in.Bool("isMusicOn"));
    data.setHiScore(in.Int32("hiScore"));
    data.setCanShowAds(in.Bool("canShowAds"));
    data.setShowRate(in.Bool("showRate"));
    // Stays empty for a null list; then no array record is expected and setSkinUnlocked is not
    // called.
    std::optional<int32_t> listId;
    switch (in.Byte("skinUnlocked")) {
        case kMemberReference:
            listId = in.Int32("skinUnlocked reference");
            if (*listId == rootId) in.Fail("skinUnlocked refers to the root");
            break;
        case kObjectNull:
            break;
        default:
            in.Fail("skinUnlocked is neither a reference nor null");
    }
    data.setSelectedSkin(in.Int32("selectedSkin"));
    data.setStars(in.Int32("stars"));

    if (listId) {
        in.Expect(kArraySinglePrimitive, "array record type");
        if (in.Int32("array id") != *listId) in.Fail("array id differs from the reference");
        const int32_t length = in.Int32("array length");
        // One byte per flag: a length beyond the input is damage, not a reason to allocate.
        if (length < 0 || static_cast<std::size_t>(length) > in.Left())
            in.Fail("array length " + std::to_string(length) + " does not fit the input");
        // The check above still counts this type byte, so a length one too large passes it and
        // fails at the last element instead.
        in.Expect(kTypeBoolean, "array element type");
        auto skins = std::make_shared<std::vector<bool>>(static_cast<std::size_t>(length));
        for (int32_t i = 0; i < length; ++i) (*skins)[i] = in.Bool("array element");
        data.setSkinUnlocked(std::move(skins));
    }

    // What follows the end record is not part of the stream, as for the .NET reader.
    in.Expect(kMessageEnd, "end record type");
    // Reached only when each check has passed, so a half-read record never gets out.
    return data;
}

}  // namespace

SaveReadResult SaveFileReader::Read(std::span<const uint8_t> bytes) {
    Cursor in(bytes);
    try {
        return {Decode(in), {}};
    } catch (const Malformed& e) {
        return {std::nullopt, "save stream, offset " + std::to_string(e.offset) + ": " + e.what};
    }
}
