#pragma once
#include "app/Pilot.h"
#include "platform/core/Vec.h"

/// A pilot that never looks at the sky: it moves the stick (or the arrow keys) by a fixed
/// pattern in time. These are the baselines a tuning must beat: none should last.
class BlindPilot : public Pilot {
public:
    enum class Pattern { holdDiagonal, holdAxisX, holdAxisY, still, circle, zigzag, random };
    enum class Path { stick, keys };

    BlindPilot(Pattern pattern, Path path, uint32_t seed);

    std::string Name() const override;
    std::string Parameters() const override;
    void RunStarted() override;
    void Fly(Scene& scene, double runTime, double now, PilotHands& hands) override;

    /// The name of each pattern as `--pilot` takes it (the keys form adds "-keys").
    static const char* PatternName(Pattern pattern);

    // The fixed parameters of the patterns.
    static constexpr double kCirclePeriod = 4;                 // seconds per full turn
    static constexpr double kZigzagHalf = 1.5;                 // seconds on each leg
    static constexpr float kZigzagAngle = 45;                  // degrees each side of +x
    static constexpr double kRandomMin = 1, kRandomMax = 2.5;  // seconds between directions

private:
    /// The direction the pattern points at `runTime` (zero: hands off).
    Vec2 Direction(double runTime);

    Pattern pattern_;
    Path path_;
    Vec2 last_{};
    bool started_ = false;
    double nextTurn_ = 0;
    Vec2 randomDir_{};
};
