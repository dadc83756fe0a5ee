/*
 * Turns a pilot's wishes into timed commands on the input system's queue. Stick, Click and Tap
 * queue theirs directly, while Keys compares the wanted arrows with keysDown_ and queues just the
 * changes through Key. What is held is noted when a command is queued, not when its time comes, so
 * calls should be made in the order of their times.
 */
#include "app/PilotHands.h"

#include <algorithm>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace {
InputCommand At(InputCommand::Verb verb, double at) {
    InputCommand c;
    c.time = at;
    c.verb = verb;
    c.where = "autopilot";
    return c;
}
}  // namespace

void PilotHands::Stick(Vec2 v, double at) {
    InputCommand c = At(InputCommand::Verb::Stick, at);
    v = v.ClampedToUnit();
    c.x = v.x;
    c.y = v.y;
    input_.Queue(c);
    stickHeld_ = true;
}

void PilotHands::Keys(Vec2 dir, double at) {
    std::vector<std::string> want;
    if (dir.Magnitude() > 1e-4f) {
        // The nearest of the eight key directions: a key per axis whose part is at least
        // sin(22.5 degrees) of the whole.
        Vec2 d = dir.Normalized();
        // For example (1, 0.5) normalizes to about (0.89, 0.45) and holds Right and Up; (1, 0.3)
        // gives (0.96, 0.29) and holds Right alone.
        const float lean = 0.3827f;
        if (d.x >= lean) want.push_back("Right");
        if (d.x <= -lean) want.push_back("Left");
        if (d.y >= lean) want.push_back("Up");
        if (d.y <= -lean) want.push_back("Down");
    }
    // Goes over a copy, because Key erases from keysDown_ while the loop runs.
    for (const std::string& k : std::vector<std::string>(keysDown_))
        if (std::find(want.begin(), want.end(), k) == want.end()) Key(k, false, at);
    for (const std::string& k : want)
        if (std::find(keysDown_.begin(), keysDown_.end(), k) == keysDown_.end()) Key(k, true, at);
}

void PilotHands::Click(const std::string& path, double at) {
    InputCommand c = At(InputCommand::Verb::Click, at);
    c.name = path;
    input_.Queue(c);
}

void PilotHands::Tap(const std::string& key, double at) {
    InputCommand c = At(InputCommand::Verb::Key, at);
    c.name = key;
    input_.Queue(c);
    c.down = false;
    input_.Queue(c);
}

void PilotHands::LetGo(double at) {
    if (stickHeld_) input_.Queue(At(InputCommand::Verb::Release, at));
    stickHeld_ = false;
    // A zero direction wants no keys, so whatever is still held gets released.
    Keys({}, at);
}

void PilotHands::Key(const std::string& name, bool down, double at) {
    InputCommand c = At(InputCommand::Verb::Key, at);
    c.name = name;
    c.down = down;
    input_.Queue(c);
    if (down)
        keysDown_.push_back(name);
    else
        std::erase(keysDown_, name);
}
