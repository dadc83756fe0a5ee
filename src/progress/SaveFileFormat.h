#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The record stream the save file holds (MS-NRBF), as far as a GameData needs it. Shared by
// the writer and the reader so that both agree on every constant.
namespace save_format {

// Record types.
inline constexpr uint8_t kSerializedStreamHeader = 0;
inline constexpr uint8_t kClassWithMembersAndTypes = 5;
inline constexpr uint8_t kMemberReference = 9;
inline constexpr uint8_t kObjectNull = 10;
inline constexpr uint8_t kMessageEnd = 11;
inline constexpr uint8_t kBinaryLibrary = 12;
inline constexpr uint8_t kArraySinglePrimitive = 15;

// Member kinds (binary types) and primitive type codes.
inline constexpr uint8_t kKindPrimitive = 0;
inline constexpr uint8_t kKindPrimitiveArray = 7;
inline constexpr uint8_t kTypeBoolean = 1;
inline constexpr uint8_t kTypeInt32 = 8;

inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;

// The ids the writer hands out, in the order it meets things.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;
inline constexpr int32_t kSkinListId = 3;

inline constexpr std::string_view kClassName = "GameData";

struct Member {
    std::string_view name;
    uint8_t kind;
    uint8_t type;  // for the array, its element type
};

// The members in the order the stream lists them.
inline constexpr std::array<Member, 8> kMembers{{
    {"isGameStartedFirstTime", kKindPrimitive, kTypeBoolean},
    {"isMusicOn", kKindPrimitive, kTypeBoolean},
    {"hiScore", kKindPrimitive, kTypeInt32},
    {"canShowAds", kKindPrimitive, kTypeBoolean},
    {"showRate", kKindPrimitive, kTypeBoolean},
    {"skinUnlocked", kKindPrimitiveArray, kTypeBoolean},
    {"selectedSkin", kKindPrimitive, kTypeInt32},
    {"stars", kKindPrimitive, kTypeInt32},
}};
inline constexpr std::size_t kSkinListMember = 5;

}  // namespace save_format
