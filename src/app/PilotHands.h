#pragma once
#include <string>
#include <vector>

#include "platform/core/Vec.h"

class InputSystem;

/// The hands a pilot plays with: the same input paths as a player's. A thumb on the on-screen
/// joystick, the arrow keys, and presses of buttons. Each action is handed to the input
/// system for a moment of game time (now, or later for a pilot with a reaction time) and
/// reaches the game at that frame's input turn.
class PilotHands {
public:
    explicit PilotHands(InputSystem& input) : input_(input) {}

    /// Holds the joystick at deflection `v` (kept inside the ring) at time `at`.
    void Stick(Vec2 v, double at);
    /// Holds the arrow keys nearest to direction `dir` (one of eight; none for a zero
    /// vector), letting go of the others.
    void Keys(Vec2 dir, double at);
    /// Presses and releases the button on the object at `path`.
    void Click(const std::string& path, double at);
    /// Taps a key by name ("Escape").
    void Tap(const std::string& key, double at);
    /// Lifts the thumb and lets go of every key.
    void LetGo(double at);

private:
    void Key(const std::string& name, bool down, double at);

    InputSystem& input_;
    bool stickHeld_ = false;
    std::vector<std::string> keysDown_;
};
