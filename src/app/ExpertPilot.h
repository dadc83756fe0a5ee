#pragma once
#include "app/Pilot.h"
#include "app/SteeringRule.h"

/// The demo pilot: sees the whole sky, off screen too, looks four times a second and acts at
/// once, at full deflection: shields first, then whatever is nearest, and out of the way of
/// every missile.
class ExpertPilot : public Pilot {
public:
    explicit ExpertPilot(uint32_t seed) : Pilot(seed) {}

    std::string Name() const override { return "expert"; }
    std::string Parameters() const override;
    void Fly(Scene& scene, double runTime, double now, PilotHands& hands) override;

    /// Seconds between looks.
    static constexpr double kLookEvery = 0.25;

    /// Things worth taking in `view`, the best first: shields, then speed boosts, then stars
    /// (each kind nearest first), then whatever edge indicators point to.
    static std::vector<Vec2> Goals(const SkyView& view);
    /// The missiles of `view`.
    static std::vector<SkyView::Thing> Missiles(const SkyView& view);

private:
    SteeringRule rule_;
    double nextLook_ = 0;
};
