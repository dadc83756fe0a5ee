#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/backend/WindowSettings.h"

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            double v = std::stod(text, &used);
            if (used != text.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}
// "WxH" with both sides in the window's range.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    auto inRange = [](int v) {
        return v >= WindowSettings::kMinSide && v <= WindowSettings::kMaxSide;
    };
    return inRange(w) && inRange(h);
}
}  // namespace

const char* CommandLine::Usage() {
    return "Usage: contrail [options]\n"
           "  --headless          run without a window or audio device\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --dt D              time of every frame (default: 1/60 s headless, real time\n"
           "                      in a window)\n"
           "  --seed N            seed of the random generator (repeatable runs)\n"
           "  --scene FILE        scene file (default: the game's scene)\n"
           "  --assets DIR        assets folder (default: found beside the program)\n"
           "  --data-dir DIR      folder of the save file and screenshots\n"
           "  --input FILE        timed input script: '<seconds> <verb> <args>' per line\n"
           "  --autopilot         let the game fly itself\n"
           "  --pilot NAME        who flies with --autopilot (default expert; --pilot list\n"
           "                      names them all)\n"
           "  --runs N            with --autopilot, stop when N runs have ended\n"
           "  --screenshot PATH   write the last frame as PNG\n"
           "  --report            print a JSON report of the run at exit\n"
           "  --window WxH        open a window of W x H screen points (this run only)\n"
           "  --fullscreen        open fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --windowed          open in a window, not fullscreen\n"
           "  --no-vsync          draw frames as fast as they come, not at the display's rate\n"
           "  --signed-out        play with the leaderboard user signed out\n"
           "  --leaderboard       print the best ten stored scores and exit\n"
           "  --help              this text\n"
           "  --version           the program's version\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.frames) || cl.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seconds) || cl.seconds < 0) {
                error = "--seconds needs a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.dt) || cl.dt <= 0 || cl.dt > 10) {
                error = "--dt needs a frame time in seconds (0 < dt <= 10), not '" + v + "'";
                return std::nullopt;
            }
            cl.dtGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            cl.seedGiven = true;
        } else if (arg == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(cl.assets)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (arg == "--input") {
            if (!value(cl.input)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (arg == "--report") {
            cl.report = true;
        } else if (arg == "--autopilot") {
            cl.autopilot = true;
        } else if (arg == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseWindowSize(v, cl.windowWidth, cl.windowHeight)) {
                error = "--window needs a size WxH, each side a whole number of points from " +
                        std::to_string(WindowSettings::kMinSide) + " to " +
                        std::to_string(WindowSettings::kMaxSide) + ", not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--fullscreen" || arg == "--windowed") {
            if (cl.fullscreen && *cl.fullscreen != (arg == "--fullscreen")) {
                error = "--fullscreen and --windowed cannot both be given";
                return std::nullopt;
            }
            cl.fullscreen = arg == "--fullscreen";
        } else if (arg == "--no-vsync") {
            cl.vsync = false;
        } else if (arg == "--pilot") {
            if (!value(cl.pilot)) return std::nullopt;
        } else if (arg == "--runs") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.runs) || cl.runs < 1) {
                error = "--runs needs a whole number of runs from 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--signed-out") {
            cl.signedOut = true;
        } else if (arg == "--leaderboard") {
            cl.leaderboard = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    return cl;
}
