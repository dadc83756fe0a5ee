/*
 * Measures pilots by playing many headless runs of the game, each in a child process. Main parses
 * the options, Play turns them into jobs and keeps up to `jobs` children going, and LabTable and
 * SurvivalPlot turn the results into files. For each job Start makes a scratch folder and spawns
 * the child with its stdout on a pipe, Play's poll loop gathers that text, and Finish reaps the
 * child, deletes the folder and parses the report.
 */
#include "lab/BalanceLab.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/Pilot.h"
#include "lab/LabTable.h"
#include "lab/SurvivalPlot.h"
#include "platform/services/Storage.h"
#include "progress/GameData.h"
#include "progress/SaveFileWriter.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
struct Job {
    std::string pilot;
    int skin = 0;
    uint32_t seed = 0;
};

// A child in flight. `index` is its job's slot in the results, so runs that finish out of order
// still land in job order; `text` grows until the pipe ends.
struct Running {
    Job job;
    size_t index = 0;
    pid_t pid = -1;
    int out = -1;
    std::string text;
    fs::path data;
};

// True only if the whole text is one number that fits T: "12x", "" and "+5" fail, as does "-1" for
// an unsigned T. `out` may have changed even on failure.
template <class T>
bool Number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Empty parts are dropped: "a,,b" gives a and b, and "," gives an empty list.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// How many skins the shop of the configuration record in `assets` sells (0 if unreadable).
size_t SkinCount(const std::string& assets) {
    std::ifstream in(fs::path(assets) / "ManageVariablesContainer.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which
    // counts as 0 skins.
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (record.is_discarded() || !record.contains("fields") || !record["fields"].contains("cars"))
        return 0;
    return record["fields"]["cars"].size();
}

// A fresh save that owns and flies `skin` (besides the free one), as if just bought, with a
// flag for every skin of the shop (`skins`).
bool WriteSaveFor(int skin, size_t skins, const fs::path& data) {
    GameData save;
    save.setIsMusicOn(true);
    save.setCanShowAds(true);
    save.setShowRate(true);
    save.setStars(10);
    // The max keeps index `skin` in range when the shop's count is 0 or too small: skins 0 and
    // skin 3 give four flags, with 0 and 3 set.
    auto owned =
        std::make_shared<std::vector<bool>>(std::max(skins, static_cast<size_t>(skin) + 1), false);
    (*owned)[0] = true;
    (*owned)[static_cast<size_t>(skin)] = true;
    save.setSkinUnlocked(owned);
    save.setSelectedSkin(skin);
    std::vector<uint8_t> bytes = SaveFileWriter::Write(save);
    return static_cast<bool>(storage::WriteFileAtomic((data / "GameInfo.dat").string(), bytes));
}

// Where the runs keep their data folders: memory-backed when the machine has it, since
// every star collected writes the save.
fs::path ScratchRoot() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// Launches one child and keeps the read end of its stdout in `r.out`. On false no child is
// running, but `r.data` may already name a folder, which the caller must remove.
bool Start(const BalanceLab::Options& o, const fs::path& root, size_t skins, Running& r) {
    std::string templ = (root / "contrail-lab-XXXXXX").string();
    if (!mkdtemp(templ.data())) return false;
    r.data = templ;
    if (r.job.skin != 0 && !WriteSaveFor(r.job.skin, skins, r.data)) return false;
    // The child gets two seconds beyond the cap, so a run can reach the cap before its time is up;
    // Finish trims the excess. A cap of 600 is passed as 602.000000.
    std::vector<std::string> args = {o.program,
                                     "--headless",
                                     "--autopilot",
                                     "--pilot",
                                     r.job.pilot,
                                     "--seed",
                                     std::to_string(r.job.seed),
                                     "--data-dir",
                                     r.data.string(),
                                     "--seconds",
                                     std::to_string(o.cap + 2),
                                     "--runs",
                                     "1",
                                     "--report"};
    if (!o.assets.empty()) args.insert(args.end(), {"--assets", o.assets});
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn;
    // the null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&r.pid, o.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the pipe would never report its end once the child
    // has exited.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    r.out = pipeFds[0];
    return true;
}

// Call it once the output has ended: waitpid blocks until the child exits. A child that was
// killed, returned non-zero or printed unparsable text gives a run with `error` set.
LabRun Finish(Running& r, double cap) {
    close(r.out);
    int status = 0;
    waitpid(r.pid, &status, 0);
    std::error_code ec;
    fs::remove_all(r.data, ec);
    LabRun run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = "the program failed (status " + std::to_string(status) + ")";
    } else {
        try {
            run = LabRun::FromReport(nlohmann::json::parse(r.text));
        } catch (const nlohmann::json::exception& e) {
            run.error = std::string("unreadable report: ") + e.what();
        }
    }
    // Set after the parse, which replaces the whole run, so failed runs are labelled too.
    run.pilot = r.job.pilot;
    run.skin = r.job.skin;
    run.seed = r.job.seed;
    // A run not marked as ended counts as the cap at most: with cap 600, 601.5 becomes 600.
    if (!run.ended && run.seconds > cap) run.seconds = cap;
    return run;
}
}  // namespace

const char* BalanceLab::Usage() {
    return "Usage: contrail-balance [options]\n"
           "  --runs K          runs per pilot and skin (default 500)\n"
           "  --pilots A,B      pilots to measure (default all; contrail --pilot list)\n"
           "  --skin N[,M]      skins to fly, each from a fresh save that owns it (default 0)\n"
           "  --cap S           longest run in seconds (default 600)\n"
           "  --jobs N          processes at once (default one per core)\n"
           "  --seed N          seed of the first run; run i gets N + i (default 1)\n"
           "  --out DIR         folder for table.txt, lab.json, lab.csv, survival.svg\n"
           "                    (default ./balance)\n"
           "  --program PATH    the game program (default: contrail beside this one)\n"
           "  --assets DIR      the game's assets folder, to measure a tuning in a copy\n"
           "  --quiet           no progress line\n";
}

// Returns nothing both for help, with `error` empty, and for a bad option, with `error` filled.
// `error` must be empty on entry, since the loop tests it after each option.
std::optional<BalanceLab::Options> BalanceLab::Parse(int argc, char** argv, std::string& error) {
    Options o;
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
        if (arg == "--quiet") {
            o.progress = false;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            error = "";
            return std::nullopt;
        }
        if (!value(v)) return std::nullopt;
        if (arg == "--runs") {
            if (!Number(v, o.runs) || o.runs < 1) error = "--runs needs a whole number from 1";
        } else if (arg == "--pilots") {
            o.pilots = Split(v);
            for (const std::string& p : o.pilots)
                if (!Pilot::Make(p, 0)) error = "--pilots: no pilot named '" + p + "'";
        } else if (arg == "--skin") {
            // The given list replaces the default skin rather than adding to it.
            o.skins.clear();
            for (const std::string& s : Split(v)) {
                int n = 0;
                if (!Number(s, n) || n < 0 || n > 1000) error = "--skin needs skin numbers from 0";
                o.skins.push_back(n);
            }
            if (o.skins.empty()) error = "--skin needs skin numbers from 0";
        } else if (arg == "--cap") {
            try {
                o.cap = std::stod(v);
            } catch (...) {
                o.cap = -1;
            }
            // The negated range also refuses NaN, which stod can return.
            if (!(o.cap >= 1 && o.cap <= 100000)) error = "--cap needs seconds from 1 to 100000";
        } else if (arg == "--jobs") {
            if (!Number(v, o.jobs) || o.jobs < 1) error = "--jobs needs a whole number from 1";
        } else if (arg == "--seed") {
            if (!Number(v, o.seed)) error = "--seed needs a whole number from 0 to 4294967295";
        } else if (arg == "--out") {
            o.out = v;
            if (v.empty()) error = "--out needs a folder";
        } else if (arg == "--program") {
            o.program = v;
        } else if (arg == "--assets") {
            o.assets = v;
            if (v.empty()) error = "--assets needs a folder";
        } else {
            error = "unknown option '" + arg + "' (see --help)";
        }
        if (!error.empty()) {
            // Messages that start with an option and quote nothing yet get the value added:
            // "--runs 0" ends in ", not '0'".
            if (error.rfind("--", 0) == 0 && error.find("'") == std::string::npos)
                error += ", not '" + v + "'";
            return std::nullopt;
        }
    }
    if (o.pilots.empty()) o.pilots = Pilot::Names();
    if (o.program.empty()) {
        std::error_code ec;
        o.program = (fs::canonical("/proc/self/exe", ec).parent_path() / "contrail").string();
    }
    if (access(o.program.c_str(), X_OK) != 0) {
        error = "--program: cannot run '" + o.program + "'";
        return std::nullopt;
    }
    // 0 means that --jobs was not given, as the option refuses it; hardware_concurrency may itself
    // return 0, hence the max.
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return o;
}

// Returns one result per job, ordered by pilot, then skin, then run. Run i has the same seed for
// every pilot and skin: seed 1 with three runs gives 1, 2 and 3 each time.
std::vector<LabRun> BalanceLab::Play(const Options& o) {
    std::vector<Job> jobs;
    for (const std::string& p : o.pilots)
        for (int skin : o.skins)
            for (int i = 0; i < o.runs; ++i)
                jobs.push_back({p, skin, o.seed + static_cast<uint32_t>(i)});
    std::vector<LabRun> results(jobs.size());
    const fs::path root = ScratchRoot();
    const size_t skins = SkinCount(App::FindAssets(o.assets, o.program.c_str()));
    std::vector<Running> running;
    size_t next = 0, done = 0;
    const auto started = std::chrono::steady_clock::now();
    while (done < jobs.size()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < o.jobs) {
            Running r;
            r.job = jobs[next];
            r.index = next++;
            // A failed start fills its slot and counts as done, so the loop ends even if no child
            // can start.
            if (!Start(o, root, skins, r)) {
                results[r.index].pilot = r.job.pilot;
                results[r.index].skin = r.job.skin;
                results[r.index].seed = r.job.seed;
                results[r.index].error = "could not start " + o.program;
                std::error_code ec;
                if (!r.data.empty()) fs::remove_all(r.data, ec);
                ++done;
                continue;
            }
            running.push_back(std::move(r));
        }
        // Empty here means that the remaining starts all failed; polling nothing would only wait
        // out the timeout.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.out, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 1000) < 0) continue;
        // Backwards, so erasing entry i leaves the entries still to visit at the indexes `fds` has
        // for them.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            // One read per ready pipe, so a silent child holds up no other. Output left after a
            // hang-up is read first; only 0 or an error finishes the run.
            ssize_t n = read(running[i].out, buf, sizeof buf);
            if (n > 0) {
                running[i].text.append(buf, static_cast<size_t>(n));
                continue;
            }
            results[running[i].index] = Finish(running[i], o.cap);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ++done;
            // A line that rewrites itself on a terminal; a line per tenth of the runs in a log.
            const bool tty = isatty(STDERR_FILENO);
            // 250 jobs log every 25th run; the max avoids a modulus of 0 below ten jobs.
            const size_t tenth = std::max<size_t>(1, jobs.size() / 10);
            if (o.progress && (tty || done % tenth == 0 || done == jobs.size())) {
                double secs =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                std::fprintf(stderr, "%s%zu of %zu runs (%s), %.0f s%s", tty ? "\r" : "", done,
                             jobs.size(), jobs[std::min(next, jobs.size()) - 1].pilot.c_str(), secs,
                             tty ? "" : "\n");
                std::fflush(stderr);
            }
        }
    }
    if (o.progress && isatty(STDERR_FILENO)) std::fprintf(stderr, "\n");
    return results;
}

// Exit status: 0 for success or help, 2 for bad options, 1 if a file could not be written or a
// table row has failures.
int BalanceLab::Main(int argc, char** argv) {
    std::string error;
    auto options = Parse(argc, argv, error);
    if (!options) {
        if (error.empty()) {
            std::fputs(Usage(), stdout);
            return 0;
        }
        std::fprintf(stderr, "contrail-balance: %s\n", error.c_str());
        return 2;
    }
    std::vector<LabRun> runs = Play(*options);
    std::vector<PilotStats> table = LabTable::Summarise(runs, options->cap);
    // An error here is not reported at once; it shows when the writes below fail.
    std::error_code ec;
    fs::create_directories(options->out, ec);
    const fs::path out = options->out;
    const std::string text = LabTable::Text(table);
    bool written = true;
    auto write = [&](const char* name, const std::string& content) {
        std::ofstream f(out / name, std::ios::binary);
        f << content;
        // Closing flushes the stream, so the test after it also catches a full disk.
        f.close();
        if (!f) {
            std::fprintf(stderr, "contrail-balance: cannot write %s\n", (out / name).c_str());
            written = false;
        }
    };
    write("table.txt", text);
    write("lab.json", LabTable::Json(table, options->cap).dump(1) + "\n");
    write("lab.csv", LabTable::Csv(table));
    write("survival.svg", SurvivalPlot::Svg(table, std::min(options->cap, 600.0)));
    std::fputs(text.c_str(), stdout);
    for (const PilotStats& s : table)
        if (s.failed) written = false;
    return written ? 0 : 1;
}
