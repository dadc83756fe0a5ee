/*
 * Converts between Key values and their text names through one table, where the entry at position
 * i names the key whose value is i. Key to name is a direct index; name to key is a linear scan. A
 * key inserted into the enum needs its name at the same position here, or the names after it
 * belong to the wrong keys.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace {
// Indexed by Key; the names input scripts have always used for the keys.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "",          "A",          "B",        "C",          "D",
    "E",         "F",          "G",        "H",          "I",
    "J",         "K",          "L",        "M",          "N",
    "O",         "P",          "Q",        "R",          "S",
    "T",         "U",          "V",        "W",          "X",
    "Y",         "Z",          "1",        "2",          "3",
    "4",         "5",          "6",        "7",          "8",
    "9",         "0",          "Return",   "Escape",     "Backspace",
    "Tab",       "Space",      "Right",    "Left",       "Down",
    "Up",        "F1",         "F2",       "F3",         "F4",
    "F5",        "F6",         "F7",       "F8",         "F9",
    "F10",       "F11",        "F12",      "Insert",     "Home",
    "PageUp",    "Delete",     "End",      "PageDown",   "Keypad Enter",
    "Left Ctrl", "Left Shift", "Left Alt", "Right Ctrl", "Right Shift",
    "Right Alt", "AC Back",
};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts for bytes
    // above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    // A value at or past Key::Count gets the empty name instead of reading beyond the table.
    return i < kNames.size() ? kNames[i] : kNames[0];
}

Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::Unknown;
    // Spaces must match too: "left shift" finds LeftShift, "leftshift" gives Unknown.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameLetters(kNames[i], name)) return static_cast<Key>(i);
    return Key::Unknown;
}
