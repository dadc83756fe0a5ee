#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "app/Pilot.h"
#include "app/PilotHands.h"

#include "platform/core/Engine.h"

class Button;
class InputSystem;

/// Lets a pilot play the game through the player's own input path. The autopilot gets it
/// past every screen (it presses the shown button that moves the game on, as a person
/// would after a short pause), hands it the controls during each run, and keeps the tally
/// of the runs played. What is decided in a frame reaches the game at the input system's
/// next turn, as a player's hand would.
class Autopilot : public EngineSystem {
public:
    Autopilot(InputSystem& input, std::unique_ptr<Pilot> pilot);

    void Input() override;

    /// One finished run: game seconds from its first frame to its game over, and its score,
    /// stars and pick-ups.
    struct Run {
        double seconds = 0;
        int score = 0;
        int stars = 0;
        long pickUps = 0;
    };
    int RunsPlayed() const { return static_cast<int>(runs_.size()); }
    const std::vector<Run>& Runs() const { return runs_; }
    std::vector<int> Scores() const;
    const Pilot& pilot() const { return *pilot_; }
    /// The report's "autopilot" entry: the pilot, its parameters, each finished run's tally,
    /// and how long the run still on has lasted (null when none is on).
    nlohmann::json Report() const;

    /// The names of the buttons that move the game on, the most wanted first: a pause's
    /// Resume, an ad's Close, the game over's Restart, the menu's Play, then the ways back.
    static const std::vector<std::string>& ForwardButtons();
    /// The button on the object named `name` if a press at its centre reaches it now (shown,
    /// interactable, and not covered by anything above it), else nullptr.
    static Button* Pressable(const std::string& name);

private:
    void HandleScreens(double now, bool runOn);

    PilotHands hands_;
    std::unique_ptr<Pilot> pilot_;
    std::vector<Run> runs_;
    bool wasOn_ = false;
    bool counted_ = false;
    double runStart_ = 0;
    long pickUpsAtStart_ = 0;
    double pressAt_ = -1;     // when the button found is pressed (after a human pause)
    double waitUntil_ = 0;    // no other press before this
    double stuckSince_ = -1;  // since when no button to press has shown, out of a run
    double nextScreenLook_ = 0;
};
