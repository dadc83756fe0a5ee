#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/DesktopServices.h"
#include "app/FrameStats.h"
#include "app/Program.h"
#include "app/ReplaySession.h"
#include "app/StateHash.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/SceneError.h"
#include "platform/core/Time.h"
#include "platform/services/FolderLock.h"
#include "platform/services/Storage.h"
#include "progress/GameManager.h"

namespace fs = std::filesystem;

std::string App::FindAssets(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (!exe.empty()) {
        // Installed: the assets under the prefix the program sits in (bin/ -> share/...),
        // whatever the prefix and wherever a source tree may be.
        fs::path prefix = exe.parent_path();
        for (const auto& part : fs::path(CONTRAIL_BINDIR))
            if (!part.empty()) prefix = prefix.parent_path();
        candidates.push_back(prefix / CONTRAIL_INSTALLED_ASSETS);
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "assets");
    }
    candidates.push_back(CONTRAIL_SOURCE_ASSETS);
    for (auto& c : candidates)
        if (fs::is_regular_file(c / kGameScene, ec)) return c.string();
    return candidates.front().string();
}

std::string App::FindDataDir(const std::string& given, std::string* warning) {
    std::string why;
    std::string dir = !given.empty() ? given : Backend::DataFolder(why);
    const bool none = dir.empty();
    if (none) dir = ".";
    // Absolute once, so that file links made from it (the share's) point at it from anywhere.
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    if (!ec) dir = absolute.lexically_normal().string();
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Saves in the folder the game happened to start from are found only by a start from
    // there again: the player is told where they went.
    if (none && warning)
        *warning = "the system gives no data folder (" + why + "); the save and scores go in " +
                   dir + " (--data-dir chooses another)";
    return dir;
}

std::string App::OutputPathProblem(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    fs::path folder = fs::absolute(path, ec).parent_path();
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is not writable";
    return "";
}

std::string App::GameFileAt(const std::string& path, const std::string& dataDir) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path data = fs::weakly_canonical(dataDir, ec);
    if (ec || target.empty()) return "";
    if (target.parent_path() == data / kPictureCache)
        return std::string("a picture the game keeps (") + kPictureCache + "/)";
    if (target.parent_path() != data) return "";
    // Each name also covers what is made beside it under that name: a write-ahead log, a
    // file moved aside as damaged, the log's older half.
    const std::pair<std::string, const char*> owned[] = {
        {GameManager::kSaveFileName, "the save file"},
        {fs::path(DesktopServices::LeaderboardPath(dataDir)).filename().string(),
         "the leaderboard's database"},
        {kLogFile, "the log"},
        {kWindowSettings, "the window's settings"},
        {FolderLock::kFileName, "the data folder's lock"},
    };
    const std::string name = target.filename().string();
    for (const auto& [file, what] : owned)
        if (name.rfind(file, 0) == 0) return std::string(what) + " (" + name + ")";
    return "";
}

WindowOptions App::WindowOptionsOf(const CommandLine& cl, const EngineOptions& options) {
    WindowOptions w;
    w.width = cl.windowWidth;
    w.height = cl.windowHeight;
    w.fullscreen = cl.fullscreen;
    w.vsync = cl.vsync;
    w.iconPath = options.assetsDir + "/" + kWindowIcon;
    w.settingsPath = options.dataDir + "/" + kWindowSettings;
    w.pictureCache = options.dataDir + "/" + kPictureCache;
    return w;
}

void App::RunFrames(Program& program, const CommandLine& cl, ReplaySession* replay,
                    FrameStats& stats) {
    // Everything the frame needs is held by value or lives on past Main's frame loop: in a
    // browser this function has returned by the time the frames run.
    using Clock = std::chrono::steady_clock;
    Backend& backend = program.backend();
    const Autopilot* pilot = program.pilot();
    const double scriptEnd = program.ScriptEnd();
    const float dt = static_cast<float>(cl.dt);
    const bool untilScriptEnds = backend.Headless() && cl.EndsWithScript();
    backend.RunLoop([&program, &backend, &cl, pilot, scriptEnd, replay, dt, untilScriptEnds, &stats,
                     last = Clock::now(), frame = 0L]() mutable {
        if (cl.frames >= 0 && frame >= cl.frames) return false;
        // The limits count the program's own time, which goes on while the game is paused.
        if (cl.seconds >= 0 && Time::programTime() + 1e-9 >= cl.seconds) return false;
        if (pilot && cl.runs > 0 && pilot->RunsPlayed() >= cl.runs) return false;
        if (untilScriptEnds && Time::programTime() + 1e-9 >= scriptEnd + kScriptTail) return false;
        if (program.engine().QuitRequested() || !backend.PumpEvents()) return false;
        // A given --dt fixes every frame's time, in a window too (repeatable demos and shots).
        float frameTime = backend.FrameTime(dt);
        if (cl.dtGiven) frameTime = dt;
        // A replay gives its recorded times and ends with its last frame.
        if (replay && !replay->NextFrame(frameTime)) return false;
        program.Frame(frameTime);
        const Clock::time_point now = Clock::now();
        stats.Add(std::chrono::duration<double>(now - last).count());
        last = now;
        ++frame;
        return true;
    });
}

namespace {
// Says why the program stops, on stderr and in the log file; returns the exit status.
int Stop(int status, const std::string& why) {
    std::fprintf(stderr, "contrail: %s\n", why.c_str());
    Log::ToFile("contrail: " + why);
    return status;
}
}  // namespace

int App::Main(int argc, char** argv) {
    std::string error;
    auto parsed = CommandLine::Parse(argc, argv, error);
    if (!parsed) return Stop(2, error);
    CommandLine cl = *parsed;
    Log::SetVerbose(cl.verbose);
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        std::printf("\nThe log is also written to %s/%s (moved aside to %s.1 past %zu KiB).\n",
                    FindDataDir(cl.dataDir).c_str(), kLogFile, kLogFile, kLogBytes / 1024);
        return 0;
    }
    if (cl.version) {
        std::printf("contrail %s\n", CONTRAIL_VERSION);
        return 0;
    }
    if (cl.pilot == "list") {
        for (const std::string& name : Pilot::Names()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (!Pilot::Make(cl.pilot, 0)) {
        std::fprintf(stderr, "contrail: --pilot: no pilot named '%s' (--pilot list names them)\n",
                     cl.pilot.c_str());
        return 2;
    }

    EngineOptions options;
    options.assetsDir = FindAssets(cl.assets, argc > 0 ? argv[0] : nullptr);
    std::string noDataFolder;
    options.dataDir = FindDataDir(cl.dataDir, &noDataFolder);

    // Found before the run, not after the whole of it.
    for (const auto& [option, path] :
         {std::pair<const char*, const std::string&>{"--screenshot", cl.screenshot},
          {"--record", cl.record}}) {
        if (path.empty()) continue;
        std::string problem = OutputPathProblem(path);
        if (std::string file = GameFileAt(path, options.dataDir); problem.empty() && !file.empty())
            problem = "it is " + file + "; name another file";
        if (!problem.empty()) {
            std::fprintf(stderr, "contrail: %s %s: %s\n", option, path.c_str(), problem.c_str());
            return 2;
        }
    }
    options.seed =
        cl.seedGiven
            ? cl.seed
            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Made as the platform's own data folder is: for this user only.
    if (storage::WriteResult made = storage::MakeFolder(options.dataDir); !made)
        return Stop(2, "--data-dir " + made.error);
    // One log: on stderr and in a bounded file in the data folder (a replay's own folder goes
    // away with it, so its log stays here too).
    if (std::string logError; !Log::OpenFile(options.dataDir + "/" + kLogFile, kLogBytes, logError))
        std::fprintf(stderr, "contrail: %s\n", logError.c_str());
    Log::ToFile(std::string("contrail ") + CONTRAIL_VERSION + ": assets " + options.assetsDir +
                ", data " + options.dataDir);
    if (!noDataFolder.empty()) Log::Error(noDataFolder);

    if (cl.leaderboard) return DesktopServices::PrintLeaderboard(options.dataDir);
    // One window per data folder, and no window beside runs without one: each copy would save
    // over the other's progress. A replay keeps to a folder of its own.
    FolderLock folderLock;
    if (cl.replay.empty() &&
        !folderLock.Take(options.dataDir,
                         cl.headless ? FolderLock::Kind::shared : FolderLock::Kind::sole))
        return Stop(1, "--data-dir " + options.dataDir +
                           ": another copy of the game is playing with this data folder; close "
                           "it, or give this one another --data-dir");
    std::unique_ptr<ReplaySession> replay;
    try {
        // A replay sets the run up as it was recorded, in a data folder of its own.
        if (!cl.replay.empty()) replay = ReplaySession::Play(cl.replay, cl, options);
        if (!cl.record.empty()) replay = ReplaySession::Record(cl.record, cl, options);
    } catch (const DataError& e) {
        return Stop(2, e.what());
    }

    ProgramOptions program;
    program.engine = options;
    program.headless = cl.headless;
    program.window = WindowOptionsOf(cl, options);
    program.services = ProgramOptions::Services::Desktop;
    program.signedOut = cl.signedOut;
    if (cl.autopilot) program.pilot = cl.pilot;
    program.inputScript = cl.input;
    program.scene = cl.scene.empty() ? kGameScene : cl.scene;
    try {
        std::unique_ptr<Program> run;
        try {
            run = std::make_unique<Program>(program);
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            // The backend did not open: no display for a window.
            return Stop(1, e.what());
        }
        if (replay) replay->Attach(run->input());
        FrameStats stats(run->backend().DisplayInterval());
        RunFrames(*run, cl, replay.get(), stats);
        run->FinishServices();
        if (replay) {
            replay->Detach();
            std::string error;
            if (!replay->Finish(error)) return Stop(1, error);
        }
        if (!cl.screenshot.empty()) {
            std::string error;
            if (!run->renderer().SavePng(cl.screenshot, error))
                return Stop(1, "--screenshot " + error);
        }
        if (cl.report) {
            nlohmann::json report = run->Report();
            report["stateHash"] = StateHash::Text(
                StateHash::Of(run->engine().scene(), run->options().engine.dataDir));
            report["frameTimes"] = stats.Report();
            // How many of them were drawn: a window leaves a frame like the last one undone.
            report["frameTimes"]["drawn"] = run->renderer().FramesDrawn();
            // For timing the start-up from outside: microseconds since the epoch.
            if (auto shown = run->renderer().FirstFrameShown())
                report["firstFrameUs"] =
                    std::chrono::duration_cast<std::chrono::microseconds>(shown->time_since_epoch())
                        .count();
            std::cout << report.dump() << std::endl;
        }
    } catch (const DataError& e) {
        return Stop(2, e.what());
    } catch (const std::exception& e) {
        return Stop(1, e.what());
    }
    return 0;
}
