// The replay reader against arbitrary bytes: it must never crash, read out of bounds or take
// memory beyond what the input can justify, must give a reason for every refusal, and since
// the format has one way to write each replay, whatever it accepts must write back to the
// very same bytes. Each input is read twice: as it is, and with a correct checksum sealed on
// (as a replay of its bytes would end), so that the fuzzer reaches past the checksum.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/Fnv64.h"
#include "app/Replay.h"

namespace {
void Check(std::span<const uint8_t> bytes) {
    std::string error;
    const auto replay = Replay::Read(bytes, error);
    if (!replay) {
        if (error.empty()) __builtin_trap();
        return;
    }
    const auto again = replay->Write();
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(std::span(data, size));
    // The input less the checksum it may carry, sealed afresh.
    std::vector<uint8_t> sealed(data, data + (size >= 8 ? size - 8 : size));
    Fnv64 sum;
    sum.Add(sealed);
    for (int i = 0; i < 8; ++i) sealed.push_back(static_cast<uint8_t>(sum.Value() >> (8 * i)));
    Check(sealed);
    return 0;
}
