/*
 * Builds the save file in one byte vector, record by record: stream header, library, class
 * description, member values, then the skin list if there is one, and the end mark. The Put
 * helpers append at the end, so the order of the calls is the file's layout and must match the
 * order in which SaveFileReader reads.
 */
#include "progress/SaveFileWriter.h"

#include "progress/SaveFileFormat.h"

namespace {

using namespace save_format;

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    // Shifting an unsigned copy leaves no sign to care about: -1 becomes FF FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void PutBool(std::vector<uint8_t>& out, bool value) {
    out.push_back(value ? 1 : 0);
}

// Byte length in 7-bit groups, lowest first, then the bytes.
void PutString(std::vector<uint8_t>& out, std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        // For a length of 200 this appends 0xC8, the low seven bits plus the bit that says more
        // follows; the last group, 1, is appended after the loop.
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<uint8_t> SaveFileWriter::Write(const GameData& data) {
    const auto& skins = data.getSkinUnlocked();
    std::vector<uint8_t> out;
    // With the 63-byte library name this is 263 + n, above the 249 + n bytes written for n skins,
    // so the vector need not grow again.
    out.reserve(200 + kLibraryName.size() + (skins ? skins->size() : 0));

    out.push_back(kSerializedStreamHeader);
    PutInt32(out, kRootId);
    PutInt32(out, -1);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);

    out.push_back(kBinaryLibrary);
    PutInt32(out, kLibraryId);
    PutString(out, kLibraryName);

    out.push_back(kClassWithMembersAndTypes);
    PutInt32(out, kRootId);
    PutString(out, kClassName);
    PutInt32(out, static_cast<int32_t>(kMembers.size()));
    for (const auto& member : kMembers) PutString(out, member.name);
    for (const auto& member : kMembers) out.push_back(member.kind);
    for (const auto& member : kMembers) out.push_back(member.type);
    PutInt32(out, kLibraryId);

    // The values follow the order of kMembers; a change there has to be made here too.
    PutBool(out, data.getIsGameStartedFirstTime());
    PutBool(out, data.getIsMusicOn());
    PutInt32(out, data.getHiScore());
    PutBool(out, data.getCanShowAds());
    PutBool(out, data.getShowRate());
    if (skins) {
        out.push_back(kMemberReference);
        PutInt32(out, kSkinListId);
    } else {
        out.push_back(kObjectNull);
    }
    PutInt32(out, data.getSelectedSkin());
    PutInt32(out, data.getStars());

    // The list follows the object that refers to it.
    if (skins) {
        out.push_back(kArraySinglePrimitive);
        PutInt32(out, kSkinListId);
        PutInt32(out, static_cast<int32_t>(skins->size()));
        out.push_back(kTypeBoolean);
        for (bool owned : *skins) PutBool(out, owned);
    }

    out.push_back(kMessageEnd);
    return out;
}
