#pragma once
#include "app/FlightPlanner.h"
#include "app/Pilot.h"

/// A person at the controls: sees only what the window shows (the edge indicators
/// included), acts after a human reaction time, keeps the thumb inside the joystick's ring,
/// and now and then misjudges (overlooks a missile, aims off).
class PersonPilot : public Pilot {
public:
    struct Traits {
        const char* name;
        double reactionMin, reactionMax;     ///< seconds from a look to the thumb moving
        double lookEvery;                    ///< seconds between looks
        float overlook;                      ///< chance to overlook each missile at a look
        float aimError;                      ///< degrees of aim error (standard deviation)
        float jitter;                        ///< random wobble of the thumb, in deflection
        float keepCourse;                    ///< chance to fly on straight when not threatened
        float deflectionMin, deflectionMax;  ///< how far the thumb is pushed (1: the ring)
        FlightPlanner planner;
    };
    /// `player`: a player who knows the game. `novice`: a first run.
    static const Traits kPlayer, kNovice;

    PersonPilot(const Traits& traits, uint32_t seed) : Pilot(seed), traits_(traits) {}

    std::string Name() const override { return traits_.name; }
    std::string Parameters() const override;
    void RunStarted() override;
    void Fly(Scene& scene, double runTime, double now, PilotHands& hands) override;

    /// The deflection this pilot picks for what it sees in `view` (random draws included).
    Vec2 Decide(const SkyView& view, double now = 0);

private:
    Traits traits_;
    double nextLook_ = 0;
    double lastMove_ = 0;
    Vec2 course_{};
    // Moves decided but not made yet: (game time, stick).
    std::vector<std::pair<double, Vec2>> pending_;
};
