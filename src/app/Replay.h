#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// A recorded run: where it started (seed, save, settings, and hashes of the scene and the
/// configuration it was played with) and every frame's time and input, enough to play the
/// same run again. Stored as a little-endian binary file that ends with a checksum of all
/// that comes before it, so a damaged file is refused rather than played differently.
struct Replay {
    /// One raw input event (the input system's, with its key by name).
    struct Event {
        uint8_t kind = 0;  ///< the input system's event kind (down, move, up, key, focus, action)
        int64_t id = 0;    ///< pointer id; a gamepad menu action's number
        float x = 0, y = 0;
        std::string key;    ///< key name ("Left", "Escape"); empty for other kinds
        bool down = false;  ///< a key or gamepad button pressed, the window focused
    };
    struct Frame {
        float dt = 0;  ///< seconds, as the frame loop gave it
        float padX = 0, padY = 0;
        std::vector<Event> events;
    };

    std::string programVersion;
    uint32_t seed = 0;
    bool signedOut = false;
    std::string scene;  ///< the scene file as given on the command line; empty: the game's
    uint64_t sceneHash = 0;
    uint64_t configHash = 0;
    std::optional<std::vector<uint8_t>> save;  ///< the save file at the start, if there was one
    std::vector<Frame> frames;

    /// The file's bytes.
    std::vector<uint8_t> Write() const;
    /// Reads a replay file's bytes; nothing, with one line in `error`, for anything damaged,
    /// cut short, of another format version or beyond the bounds below.
    static std::optional<Replay> Read(std::span<const uint8_t> bytes, std::string& error);

    /// The format written and the only one read. 2: a gamepad button's release is recorded
    /// (its press carries `down`), for held menu moves that repeat.
    static constexpr uint32_t kFormatVersion = 2;
    static constexpr size_t kMaxText = 4096;
    static constexpr size_t kMaxSave = 1 << 20;
    static constexpr size_t kMaxEventsPerFrame = 4096;
};
