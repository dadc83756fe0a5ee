#pragma once
#include <cstdint>
#include <string>

class Scene;

/// A hash of the game's state at this moment, for `--report` as `stateHash`: game time and
/// frame count, the random generator's position, every object of the scene (name, tag,
/// active flag, pose, scale; each component's class and enabled flag, a label's text, a
/// body's velocity) and the save file's bytes in `dataDir`. Two runs with the same seed and
/// the same input give the same hash; any difference in where things stand changes it.
class StateHash {
public:
    static uint64_t Of(const Scene& scene, const std::string& dataDir);
    /// The hash as 16 hexadecimal digits.
    static std::string Text(uint64_t hash);
};
