#pragma once
#include <optional>
#include <string>

/// What the command line asked for.
struct CommandLine {
    bool headless = false;
    long frames = -1;      ///< stop after this many frames (-1: no limit)
    double seconds = -1;   ///< stop after this much game time (-1: no limit)
    double dt = 1.0 / 60;  ///< fixed frame time of headless runs
    bool dtGiven = false;
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene;       ///< scene file; empty: the game's own
    std::string assets;      ///< assets folder; empty: found beside the program
    std::string dataDir;     ///< persistent data folder; empty: the platform's
    std::string input;       ///< scripted input file
    std::string screenshot;  ///< write the last frame here as PNG
    bool report = false;
    bool autopilot = false;
    std::string pilot = "expert";  ///< which pilot flies with --autopilot
    long runs = -1;  ///< with --autopilot, stop when this many runs ended (-1: no limit)
    bool signedOut = false;
    int windowWidth = 0;  ///< --window WxH in screen points (0: not given)
    int windowHeight = 0;
    std::optional<bool> fullscreen;  ///< --fullscreen (true) or --windowed (false)
    bool vsync = true;
    bool leaderboard = false;
    bool help = false;
    bool version = false;

    /// Parses argv; on a bad argument returns nothing and sets `error`.
    static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
    /// The --help text.
    static const char* Usage();
};
