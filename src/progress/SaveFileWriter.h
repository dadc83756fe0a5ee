#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "progress/GameData.h"

// Encodes a GameData as the save file's bytes: one MS-NRBF stream whose root is the record
// and, when the record has a skin list, the list as a primitive array after it.
class SaveFileWriter {
public:
    // The code library named in every stream we write.
    static constexpr std::string_view kLibraryName =
        "Contrail, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The whole file: 185 + L + n bytes for n skins, 171 + L without a list, where L is the
    // library name with its length prefix.
    static std::vector<uint8_t> Write(const GameData& data);
};
