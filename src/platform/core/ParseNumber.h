#pragma once
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

/// Reads a whole decimal number from `text` (no sign for unsigned types, no hexadecimal, no
/// spaces, nothing after it); a float must be finite. The one way the command line and input
/// scripts read numbers. Returns false, leaving `out` alone, when `text` is not such a number.
template <class T>
requires std::is_arithmetic_v<T>
bool ParseNumber(std::string_view text, T& out) {
    T value{};
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last || text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}
