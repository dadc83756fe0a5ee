// The input script's parser against arbitrary text: it must read a script or refuse it with
// a DataError naming the file and line, and what it reads must be in time order with times
// and stick values that a frame can use.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/SceneError.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto commands = InputScript::Parse(text, "fuzz.txt");
        double last = 0;
        for (const InputCommand& c : commands) {
            if (!std::isfinite(c.time) || c.time < last) __builtin_trap();
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) __builtin_trap();
            if (c.where.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
            last = c.time;
        }
    } catch (const DataError& e) {
        if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    }
    return 0;
}
