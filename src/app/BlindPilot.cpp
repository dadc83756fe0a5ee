/*
 * Turns the time since a run began into a direction and passes it on only when it changes. Fly
 * asks Direction for the pattern's vector, compares it with the last one, and gives a new one to
 * PilotHands as a stick or key order. RunStarted clears the state that must not carry over, so it
 * has to come before the first Fly of a new run.
 */
#include "app/BlindPilot.h"

#include <cmath>
#include <cstdio>

#include "app/PilotHands.h"

namespace {
constexpr float kPi = 3.14159265f;

// Degrees run counter-clockwise from +x with y up, so 45 gives about (0.71, 0.71), up and to the
// right.
Vec2 AtAngle(float degrees) {
    float r = degrees * kPi / 180;
    return {std::cos(r), std::sin(r)};
}
}  // namespace

BlindPilot::BlindPilot(Pattern pattern, Path path, uint32_t seed)
    : Pilot(seed), pattern_(pattern), path_(path) {}

const char* BlindPilot::PatternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::holdDiagonal:
            return "hold-diagonal";
        case Pattern::holdAxisX:
            return "hold-axis-x";
        case Pattern::holdAxisY:
            return "hold-axis-y";
        case Pattern::still:
            return "still";
        case Pattern::circle:
            return "circle";
        case Pattern::zigzag:
            return "zigzag";
        case Pattern::random:
            return "random";
    }
    return "";
}

std::string BlindPilot::Name() const {
    std::string name = PatternName(pattern_);
    if (path_ == Path::keys) name += "-keys";
    return name;
}

std::string BlindPilot::Parameters() const {
    const char* how = path_ == Path::keys ? "arrow keys (nearest of 8 directions)"
                                          : "joystick at full deflection";
    char text[160];
    switch (pattern_) {
        case Pattern::holdDiagonal:
            std::snprintf(text, sizeof text, "holds up-right (45 deg); %s", how);
            break;
        case Pattern::holdAxisX:
            std::snprintf(text, sizeof text, "holds right; %s", how);
            break;
        case Pattern::holdAxisY:
            std::snprintf(text, sizeof text, "holds up; %s", how);
            break;
        case Pattern::still:
            return "never steers (the plane stands at the spawn point)";
        case Pattern::circle:
            std::snprintf(text, sizeof text, "turns a full circle every %.1f s; %s", kCirclePeriod,
                          how);
            break;
        case Pattern::zigzag:
            std::snprintf(text, sizeof text, "right-up/right-down at +-%.0f deg, %.1f s each; %s",
                          kZigzagAngle, kZigzagHalf, how);
            break;
        case Pattern::random:
            std::snprintf(text, sizeof text, "a new random direction every %.1f to %.1f s; %s",
                          kRandomMin, kRandomMax, how);
            break;
    }
    return text;
}

Vec2 BlindPilot::Direction(double runTime) {
    switch (pattern_) {
        case Pattern::holdDiagonal:
            return AtAngle(45);
        case Pattern::holdAxisX:
            return {1, 0};
        case Pattern::holdAxisY:
            return {0, 1};
        case Pattern::still:
            return {};
        case Pattern::circle:
            // fmod keeps only the part of the turn under way: at 5 s, 5 / 4 = 1.25 leaves 0.25,
            // which is 90 degrees, straight up.
            return AtAngle(static_cast<float>(std::fmod(runTime / kCirclePeriod, 1.0) * 360));
        case Pattern::zigzag: {
            // Both legs together take 3 s: at 4 s the remainder is 1, under 1.5, so the leg goes
            // up; at 5 s it is 2, so down.
            bool up = std::fmod(runTime, 2 * kZigzagHalf) < kZigzagHalf;
            return AtAngle(up ? kZigzagAngle : -kZigzagAngle);
        }
        case Pattern::random:
            // nextTurn_ is 0 when a run starts, so the first call draws a direction at once.
            if (runTime >= nextTurn_) {
                randomDir_ = AtAngle(Uniform(0, 360));
                nextTurn_ = runTime +
                            Uniform(static_cast<float>(kRandomMin), static_cast<float>(kRandomMax));
            }
            return randomDir_;
    }
    return {};
}

void BlindPilot::RunStarted() {
    // last_ keeps the old run's direction, so without this a held pattern would compare equal on
    // the new run's first frame and send nothing.
    started_ = false;
    nextTurn_ = 0;
}

void BlindPilot::Fly(Scene& /*scene*/, double runTime, double now, PilotHands& hands) {
    Vec2 dir = Direction(runTime);
    if (started_ && dir == last_) return;
    started_ = true;
    last_ = dir;
    // The still pattern gives zero, and then neither the stick nor the keys are touched.
    if (dir.Magnitude() < 1e-4f) return;
    if (path_ == Path::keys)
        hands.Keys(dir, now);
    else
        hands.Stick(dir, now);
}
