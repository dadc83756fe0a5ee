#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Vec.h"

class InputSystem;

// Flies the game by itself through the player's own input path: it clicks Play and Restart
// (by the buttons' objects) and holds the joystick, steering the plane to stars and
// pick-ups and out of the way of missiles. What it decides in a frame reaches the game at
// the input system's next turn, as a player's hand would.
class Autopilot : public EngineSystem {
public:
    explicit Autopilot(InputSystem& input) : input_(input) {}

    void Input() override;

    // Runs finished so far and the score of each.
    int RunsPlayed() const { return static_cast<int>(scores_.size()); }
    const std::vector<int>& Scores() const { return scores_; }

    // What a missile looks like to the pilot: where it is and where it flies.
    struct Threat {
        Vec2 position;
        Vec2 velocity;
    };
    // The joystick deflection (each axis in [-1, 1]) for a plane at `plane` with missiles
    // `threats` and things worth taking at `goals` (the best first).
    static Vec2 Steer(Vec2 plane, const std::vector<Threat>& threats,
                      const std::vector<Vec2>& goals);

private:
    void Press(const char* what, class Button* button);

    InputSystem& input_;
    std::vector<int> scores_;
    bool countedThisRun_ = false;
    double waitUntil_ = 0;  // a short human pause before pressing a button
    double nextLook_ = 0;   // when the pilot next looks at the sky and moves the stick
};
