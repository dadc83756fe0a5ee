#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "progress/GameData.h"

// The outcome of decoding a save file: the record, or why there is none.
struct SaveReadResult {
    std::optional<GameData> data;
    std::string error;  // empty when data holds a record

    explicit operator bool() const { return data.has_value(); }
};

// Decodes the save file's bytes into a GameData. It takes every stream SaveFileWriter makes
// and the same record as the .NET serializer writes it: any library name, any ids that agree
// with each other; bytes after the end record are ignored. Anything else (a cut-short or damaged
// file, a root of another class, members other than the eight expected) is an error; it never reads
// past the input and never allocates more than the input could hold.
class SaveFileReader {
public:
    static SaveReadResult Read(std::span<const uint8_t> bytes);
};
