// The save file's reader against arbitrary bytes: it must never crash or read out of bounds,
// must give a reason for every refusal, and whatever it accepts must come back unchanged
// through the writer and the reader again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SaveReadResult first = SaveFileReader::Read(std::span(data, size));
    if (!first) {
        if (first.error.empty()) __builtin_trap();
        return 0;
    }
    const auto bytes = SaveFileWriter::Write(*first.data);
    const SaveReadResult second = SaveFileReader::Read(bytes);
    if (!second || !second.data->SameValues(*first.data)) __builtin_trap();
    return 0;
}
