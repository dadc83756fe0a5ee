/*
 * Turns the argument list into a CommandLine, or into an error message and no value. Parse walks
 * the arguments once and fills the fields, with two small helpers that take and check the value
 * after an option. Rules that span several options are checked after the walk, so the order in
 * which those options are typed does not matter. The first failure ends the work, and `error` has
 * a meaning only when nothing came back.
 */
#include "app/CommandLine.h"

#include <limits>

#include "platform/backend/WindowSettings.h"
#include "platform/core/ParseNumber.h"

namespace {
// "WxH" with both sides in the window's range.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    // The split is at the first x, so "1280x720" gives 1280 and 720. Both outputs are already
    // written when the range check fails, so they count only if the result is true.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    auto inRange = [](int v) {
        return v >= WindowSettings::kMinSide && v <= WindowSettings::kMaxSide;
    };
    return inRange(w) && inRange(h);
}
}  // namespace

// The limits and defaults in this text are typed by hand: a change to kMaxFrames, kMaxSeconds,
// kMinDt, kMaxDt or a field's default in the header must be repeated here, and a changed limit
// also in the messages of Parse.
const char* CommandLine::Usage() {
    return "Usage: contrail [options]\n"
           "  --headless          run without a window or audio device\n"
           "  --frames N          stop after N frames (up to 1000000000)\n"
           "  --seconds S         stop after S seconds (up to 10000000)\n"
           "  --dt D              time of every frame, 0.0001 to 1 s (default: 1/60 s\n"
           "                      headless, real time in a window)\n"
           "  --seed N            seed of the random generator (repeatable runs)\n"
           "  --scene FILE        scene file (default: the game's scene)\n"
           "  --assets DIR        assets folder (default: found beside the program)\n"
           "  --data-dir DIR      folder of the save file and screenshots\n"
           "  --input FILE        timed input script: '<seconds> <verb> <args>' per line;\n"
           "                      a headless run without --frames, --seconds or --runs ends\n"
           "                      2 s after its last event\n"
           "  --autopilot         let the game fly itself\n"
           "  --pilot NAME        who flies with --autopilot (default expert; --pilot list\n"
           "                      names them all)\n"
           "  --runs N            with --autopilot, stop when N runs have ended\n"
           "  --screenshot PATH   write the last frame as PNG\n"
           "  --report            print a JSON report of the run at exit (with stateHash, a\n"
           "                      hash of the final state: equal runs give equal hashes)\n"
           "  --record FILE       write a replay of the run: its start and every frame's input\n"
           "  --replay FILE       play a replay back to the same run, from its recorded start\n"
           "                      (the data folder is left alone); exit 2 if it is damaged\n"
           "                      or was made with another scene or configuration\n"
           "  --window WxH        open a window of W x H screen points (this run only)\n"
           "  --fullscreen        open fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --windowed          open in a window, not fullscreen\n"
           "  --no-vsync          draw frames as fast as they come, not at the display's rate\n"
           "  --signed-out        play with the leaderboard user signed out\n"
           "  --leaderboard       print the best ten stored scores and exit\n"
           "  --verbose           also log routine steps, such as each completed save\n"
           "  --help              this text\n"
           "  --version           the program's version\n"
           "\n"
           "--frames, --seconds and the moments of an input script count the program's own\n"
           "time, which goes on while the game is paused.\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    // Starts at 1 because argv[0] stands for the program itself. A repeated option with a value
    // overwrites the earlier one: `--seed 1 --seed 2` leaves 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The option's value: the next argument, which may not be empty.
        auto value = [&](std::string& out) {
            // Only the presence of a next argument is tested, not its look: `--scene --report`
            // takes "--report" as the scene file.
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i on here keeps the loop from reading the value as an option of its own.
            out = argv[++i];
            if (out.empty()) error = arg + " needs a value, not an empty one";
            return !out.empty();
        };
        // A number from `lo` to `hi`; `what` says what it counts.
        auto number = [&](auto& out, auto lo, auto hi, const std::string& what) {
            std::string v;
            if (!value(v)) return false;
            // The parse is tested first, so `out` meets the limits only once it holds a number.
            // Both limits are themselves allowed.
            if (!ParseNumber(v, out) || out < lo || out > hi) {
                error = arg + " needs " + what + ", not '" + v + "'";
                return false;
            }
            return true;
        };
        std::string v;
        bool ok = true;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--frames") {
            ok = number(cl.frames, 0L, kMaxFrames, "a whole number of frames from 0 to 1000000000");
        } else if (arg == "--seconds") {
            ok = number(cl.seconds, 0.0, kMaxSeconds, "a number of seconds from 0 to 10000000");
        } else if (arg == "--dt") {
            ok = number(cl.dt, kMinDt, kMaxDt, "a frame time from 0.0001 to 1 seconds");
            // dt starts at 1/60, so its value cannot show whether the option was typed; the flag
            // can, and the replay check below relies on it. The seed needs one for the same
            // reason, as a typed 0 equals its default.
            cl.dtGiven = true;
        } else if (arg == "--seed") {
            ok = number(cl.seed, 0u, UINT32_MAX, "a whole number from 0 to 4294967295");
            cl.seedGiven = true;
        } else if (arg == "--scene") {
            ok = value(cl.scene);
        } else if (arg == "--assets") {
            ok = value(cl.assets);
        } else if (arg == "--data-dir") {
            ok = value(cl.dataDir);
        } else if (arg == "--input") {
            ok = value(cl.input);
        } else if (arg == "--screenshot") {
            ok = value(cl.screenshot);
        } else if (arg == "--record") {
            ok = value(cl.record);
        } else if (arg == "--replay") {
            ok = value(cl.replay);
        } else if (arg == "--report") {
            cl.report = true;
        } else if (arg == "--autopilot") {
            cl.autopilot = true;
        } else if (arg == "--window") {
            ok = value(v);
            // Testing ok first keeps the helper's own message when the size is absent or empty.
            if (ok && !ParseWindowSize(v, cl.windowWidth, cl.windowHeight)) {
                error = "--window needs a size WxH, each side a whole number of points from " +
                        std::to_string(WindowSettings::kMinSide) + " to " +
                        std::to_string(WindowSettings::kMaxSide) + ", not '" + v + "'";
                ok = false;
            }
        } else if (arg == "--fullscreen" || arg == "--windowed") {
            // The optional is empty until one of the two is seen, and repeating the same one
            // passes. After --windowed it holds false, so a later --fullscreen compares false with
            // true and is refused.
            if (cl.fullscreen && *cl.fullscreen != (arg == "--fullscreen")) {
                error = "--fullscreen and --windowed cannot both be given";
                ok = false;
            }
            cl.fullscreen = arg == "--fullscreen";
        } else if (arg == "--no-vsync") {
            cl.vsync = false;
        } else if (arg == "--pilot") {
            ok = value(cl.pilot);
            cl.pilotGiven = true;
        } else if (arg == "--runs") {
            // Zero is refused here, since RunLimit counts only a number above 0 as a limit.
            ok = number(cl.runs, 1L, std::numeric_limits<long>::max(),
                        "a whole number of runs from 1");
        } else if (arg == "--signed-out") {
            cl.signedOut = true;
        } else if (arg == "--leaderboard") {
            cl.leaderboard = true;
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else {
            // Plain words land here too, as there are no positional arguments.
            error = "unknown option '" + arg + "' (see --help)";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // Without the autopilot they would be passed over without a word: the game would sit in
    // its menu, or never stop at the runs asked for.
    if (cl.RunsFrames() && !cl.autopilot) {
        // With both options given, --runs is the one named. `--pilot list` leaves this null and
        // passes, as it asks for names and not for a flight.
        const char* alone = cl.runs > 0                           ? "--runs"
                            : cl.pilotGiven && cl.pilot != "list" ? "--pilot"
                                                                  : nullptr;
        if (alone) {
            error = std::string(alone) + " works only with --autopilot";
            return std::nullopt;
        }
    }
    // A run count is an end only together with --autopilot, which the check above has settled by
    // now. `--frames 0` is an end as well, since -1 is what marks no limit.
    if (cl.RunsFrames() && cl.headless && !cl.HasEnd()) {
        error = "a headless run needs an end: --frames, --seconds, --runs or an --input script";
        return std::nullopt;
    }
    if (!cl.replay.empty()) {
        // A replay brings its own seed, scene, frame times and input.
        const std::pair<bool, const char*> clashes[] = {
            {cl.seedGiven, "--seed"},       {cl.dtGiven, "--dt"},
            {!cl.scene.empty(), "--scene"}, {!cl.input.empty(), "--input"},
            {cl.autopilot, "--autopilot"},  {!cl.record.empty(), "--record"},
            {cl.signedOut, "--signed-out"},
        };
        // The first match in table order is reported: --seed and --record together name --seed.
        for (auto [given, name] : clashes)
            if (given) {
                error = std::string("--replay brings its own run: ") + name +
                        " cannot be given with it";
                return std::nullopt;
            }
    }
    return cl;
}
