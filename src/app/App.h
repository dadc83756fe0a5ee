#pragma once
#include <string>

#include "app/CommandLine.h"

class Program;
class FrameStats;
class ReplaySession;
struct EngineOptions;
struct WindowOptions;

/// The program: picks the assets and data folders and the backend, loads the game's scene
/// and runs the frame loop until the window closes or the run's limit is reached.
class App {
public:
    /// Runs the program as `main` would; returns the exit status (0 normal, 2 bad input).
    static int Main(int argc, char** argv);

    /// The assets folder: `given` if set, else the first that holds the game's scene of: the
    /// installed assets under the program's own prefix, beside the program, beside its build
    /// folder, and the source tree's.
    static std::string FindAssets(const std::string& given, const char* argv0);
    /// The persistent data folder, as an absolute path: `given` if set, else the host's data
    /// folder, else "." (then `warning`, when given, says why and which folder that is).
    static std::string FindDataDir(const std::string& given, std::string* warning = nullptr);
    /// Why `path` cannot take a file the program writes when it ends (the --screenshot
    /// picture, the --record replay): its folder is missing or not writable, or it is a
    /// folder; empty when it can.
    static std::string OutputPathProblem(const std::string& path);
    /// Which of the game's own files in `dataDir` `path` names, through links and ".." too
    /// (the save, the leaderboard's database and log, the log, the window's settings, the
    /// folder's lock, a kept picture), as "the save file (GameInfo.dat)"; empty when none. A
    /// picture or replay written there would destroy it.
    static std::string GameFileAt(const std::string& path, const std::string& dataDir);
    /// Game seconds a headless run goes on after its input script's last event.
    static constexpr double kScriptTail = 2;
    /// The game's own scene file, relative to the assets folder.
    static constexpr const char* kGameScene = "scenes/game.json";
    /// The window's icon, relative to the assets folder.
    static constexpr const char* kWindowIcon = "icon/contrail-128.png";
    /// How the window was left, in the data folder (apart from the save).
    static constexpr const char* kWindowSettings = "window.json";
    /// The data folder's folder of pictures rasterised by earlier runs.
    static constexpr const char* kPictureCache = "picture-cache";
    /// The log file in the data folder, and the size at which it is moved aside for a new one.
    static constexpr const char* kLogFile = "contrail.log";
    static constexpr size_t kLogBytes = 1 << 20;
    /// The window a run asks for: its flags, the icon and where the window is remembered.
    static WindowOptions WindowOptionsOf(const CommandLine& cl, const EngineOptions& options);

private:
    /// The frame loop: until the frame, time or run limit, the end of a headless run's
    /// input script (seconds of the program's time), the replay's last frame, the window
    /// closes or the game quits.
    static void RunFrames(Program& program, const CommandLine& cl, ReplaySession* replay,
                          FrameStats& stats);
};
