#pragma once
#include <cstdint>
#include <string_view>

/// A key of the keyboard, by where it sits (a US layout's names), as the engine speaks of it.
/// Backends turn their machine's key codes into these; input scripts and tests name them.
enum class Key : uint8_t {
    Unknown,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
    Return, Escape, Backspace, Tab, Space,
    Right, Left, Down, Up,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert, Home, PageUp, Delete, End, PageDown,
    KeypadEnter, LeftCtrl, LeftShift, LeftAlt, RightCtrl, RightShift, RightAlt,
    // clang-format on
    /// A phone's Back key.
    AcBack,
    Count
};

/// The key's name: "A", "1", "Return", "Escape", "Space", "Left", "F1", "Left Shift" ...
std::string_view KeyName(Key key);
/// The key named `name` in any letter case; Key::Unknown when no key has that name.
Key KeyFromName(std::string_view name);
