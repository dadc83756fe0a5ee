#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

class PilotHands;
class Scene;

/// A model of someone flying the plane during a run. It acts only through its hands (the
/// joystick, the keys); what it may look at is up to the model. Every pilot is
/// deterministic for its seed.
class Pilot {
public:
    virtual ~Pilot() = default;

    /// The name `--pilot` takes.
    virtual std::string Name() const = 0;
    /// The pilot's fixed parameters in a short line, for the lab's table.
    virtual std::string Parameters() const = 0;
    /// Called at the first frame of each run, before its Fly.
    virtual void RunStarted() {}
    /// Called in each frame of a run, before the frame's input turn; `runTime` counts from
    /// the run's first frame, `now` is the game's clock.
    virtual void Fly(Scene& scene, double runTime, double now, PilotHands& hands) = 0;

    /// The pilot called `name` with random draws from `seed`, or nullptr for an unknown name.
    static std::unique_ptr<Pilot> Make(const std::string& name, uint32_t seed);
    /// Every name Make knows, the default (`expert`) first.
    static const std::vector<std::string>& Names();

protected:
    explicit Pilot(uint32_t seed) : random_(seed) {}
    /// A float in [a, b].
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    std::mt19937& random() { return random_; }

private:
    std::mt19937 random_;
};
