#pragma once
#include <cstdint>
#include <optional>
#include <string>

/// What the command line asked for.
struct CommandLine {
    bool headless = false;
    long frames = -1;      ///< stop after this many frames (-1: no limit)
    double seconds = -1;   ///< stop after this much program time (-1: no limit)
    double dt = 1.0 / 60;  ///< fixed frame time of headless runs
    bool dtGiven = false;
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene;       ///< scene file; empty: the game's own
    std::string assets;      ///< assets folder; empty: found beside the program
    std::string dataDir;     ///< persistent data folder; empty: the platform's
    std::string input;       ///< scripted input file
    std::string screenshot;  ///< write the last frame here as PNG
    std::string record;      ///< write a replay of the run here
    std::string replay;      ///< play this replay back
    bool report = false;
    bool autopilot = false;
    std::string pilot = "expert";  ///< which pilot flies with --autopilot
    bool pilotGiven = false;
    long runs = -1;  ///< with --autopilot, stop when this many runs ended (-1: no limit)
    bool signedOut = false;
    int windowWidth = 0;  ///< --window WxH in screen points (0: not given)
    int windowHeight = 0;
    std::optional<bool> fullscreen;  ///< --fullscreen (true) or --windowed (false)
    bool vsync = true;
    bool leaderboard = false;
    bool verbose = false;  ///< also log routine steps (each completed save)
    bool help = false;
    bool version = false;

    static constexpr long kMaxFrames = 1000000000;
    static constexpr double kMaxSeconds = 10000000;
    static constexpr double kMinDt = 0.0001, kMaxDt = 1;

    /// Whether the program runs the game's frames (not only prints and exits).
    bool RunsFrames() const { return !help && !version && !leaderboard; }
    /// Whether a headless run knows when to stop: a frame, time or run limit, the end of its
    /// input script, or the last frame of its replay.
    bool HasEnd() const {
        return frames >= 0 || seconds >= 0 || RunLimit() || !input.empty() || !replay.empty();
    }
    /// Whether the input script's end is what stops a headless run (no other limit given).
    bool EndsWithScript() const {
        return frames < 0 && seconds < 0 && !RunLimit() && !input.empty();
    }
    bool RunLimit() const { return autopilot && runs > 0; }

    /// Parses argv; on a bad argument returns nothing and sets `error`.
    static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
    /// The --help text.
    static const char* Usage();
};
