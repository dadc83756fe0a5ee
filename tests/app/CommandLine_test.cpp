// The program from the outside: exit status, report, and the one-line data errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/services/FolderLock.h"

namespace fs = std::filesystem;

namespace {
struct Result {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each test gets its own folder for data, scene files and the program's output.
class ContrailBinary : public ::testing::Test {
protected:
    ContrailBinary() {
        std::string pattern = (fs::temp_directory_path() / "contrail-cli-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
    }
    ~ContrailBinary() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    Result Run(const std::vector<std::string>& args, bool withDataDir = true) {
        // A run that does not end is a fault, reported as status 124 instead of a hang.
        std::string cmd = "timeout 60 " + Quote(CONTRAIL_BINARY);
        auto add = [&](const std::string& word) {
            cmd += ' ';
            cmd += word;
        };
        for (auto& a : args) add(Quote(a));
        if (withDataDir) {
            add("--data-dir");
            add(Quote((dir / "data").string()));
        }
        add(std::string(">").append(Quote((dir / "out").string())));
        add(std::string("2>").append(Quote((dir / "err").string())));
        Result r;
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(dir / "out");
        r.err = Slurp(dir / "err");
        return r;
    }

    std::string WriteScene(const std::string& text) {
        std::string path = (dir / "scene.json").string();
        std::ofstream(path) << text;
        return path;
    }

    fs::path dir;
};
}  // namespace

TEST_F(ContrailBinary, HeadlessReportIsOneJsonObject) {
    Result r = Run({"--headless", "--frames", "10", "--report"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one line
    nlohmann::json report = nlohmann::json::parse(r.out);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 10);
    EXPECT_EQ(report["sceneLoads"], 1);
    // Every frame's wall time is counted; the figures are the machine's, so only their order
    // is certain.
    const auto& times = report["frameTimes"];
    EXPECT_EQ(times["frames"], 10);
    EXPECT_LE(times["p50Ms"].get<double>(), times["p99Ms"].get<double>());
    EXPECT_LE(times["p99Ms"].get<double>(), times["maxMs"].get<double>());
    EXPECT_LE(times["meanMs"].get<double>(), times["maxMs"].get<double>());
    // The run is in the log file of the data folder, with the assets it played from.
    const std::string log = Slurp(dir / "data/contrail.log");
    EXPECT_NE(log.find("---- a new session ----"), std::string::npos) << log;
    EXPECT_NE(log.find(": assets "), std::string::npos) << log;

    // A run limited by game time at a given frame time.
    r = Run({"--headless", "--seconds", "1", "--dt", "0.25", "--report"});
    ASSERT_EQ(r.status, 0) << r.err;
    report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["frames"], 4);
    EXPECT_DOUBLE_EQ(report["seconds"].get<double>(), 1.0);
}

TEST_F(ContrailBinary, HelpAndVersionExitZero) {
    Result help = Run({"--help"}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: contrail", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("/contrail.log"), std::string::npos) << "--help names the log file";
    Result version = Run({"--version"}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("contrail ") + CONTRAIL_VERSION + "\n");
}

// A save a second while the best score climbs is logged only with --verbose, on stderr and in
// the log file alike.
TEST_F(ContrailBinary, EachSaveIsLoggedOnlyWhenVerbose) {
    const std::vector<std::string> run = {"--headless", "--autopilot", "--seconds",
                                          "20",         "--seed",      "1"};
    Result quiet = Run(run);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Saved "), std::string::npos) << quiet.err;
    EXPECT_EQ(Slurp(dir / "data/contrail.log").find("Saved "), std::string::npos);

    std::vector<std::string> verbose = run;
    verbose.push_back("--verbose");
    Result loud = Run(verbose);
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.err.find("Saved " + (dir / "data/GameInfo.dat").string() + ": hiScore "),
              std::string::npos)
        << loud.err;
    EXPECT_NE(Slurp(dir / "data/contrail.log").find("Saved "), std::string::npos);
}

// Bad values are refused before anything runs: no value, out of range, another notation
// (hexadecimal was taken for seconds but not for seeds), an empty path, a run with no end, a
// screenshot or a replay that could not be written (found only after the whole run before).
TEST_F(ContrailBinary, BadArgumentsExitTwoWithOneLine) {
    const std::string missingFolder = (dir / "nowhere" / "shot.png").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--frames", "1000000001"},
        {"--dt", "0"},
        {"--dt", "1e-300"},
        {"--dt", "0.00009"},
        {"--dt", "1.5"},
        {"--seconds", "x"},
        {"--seconds", "0x10"},
        {"--seconds", "10000001"},
        {"--seconds", "inf"},
        {"--seed", "-3"},
        {"--seed", "0x10"},
        {"--scene"},
        {"--scene", ""},
        {"--assets", ""},
        {"--data-dir", ""},
        {"--screenshot", ""},
        {"--input", ""},
        {"--headless"},
        {"--headless", "--autopilot", "--report"},
        {"--headless", "--frames", "1", "--screenshot", missingFolder},
        {"--headless", "--frames", "1", "--screenshot", dir.string()},
        {"--headless", "--frames", "1", "--record", missingFolder},
        {"--headless", "--frames", "1", "--record", dir.string()},
        {"--window", "540"},
        {"--window", "0x960"},
        {"--window", "540x960x2"},
        {"--window", "20x20"},
        {"--fullscreen", "--windowed"},
        {"--runs", "0"},
        {"--headless", "--runs", "2"},
        {"--headless", "--seconds", "5", "--pilot", "novice"},
        {"--pilot", "expert"},
    };
    for (auto& args : cases) {
        std::string line;
        for (auto& a : args) line += " '" + a + "'";
        Result r = Run(args);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.err.rfind("contrail: ", 0), 0u) << line << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << line << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << line;
    }
}

// A screenshot or a replay never goes over a file the game keeps in its data folder, however
// the path reaches it; the run is refused before it starts and the file is left as it was. A
// picture of another name in that folder (where the share puts its own) is written.
TEST_F(ContrailBinary, OutputOverAFileOfTheGameIsRefused) {
    const fs::path data = dir / "data";
    ASSERT_EQ(Run({"--headless", "--frames", "1"}).status, 0);
    fs::create_directories(data / "picture-cache");
    std::ofstream(data / "picture-cache" / "kept.png") << "picture";
    fs::create_directories(dir / "elsewhere");
    fs::create_symlink(data / "GameInfo.dat", dir / "elsewhere" / "link.png");
    struct Case {
        const char* option;
        fs::path path;
        const char* named;  // what the message calls it
    };
    const Case cases[] = {
        {"--screenshot", data / "GameInfo.dat", "the save file (GameInfo.dat)"},
        {"--record", data / "GameInfo.dat", "the save file (GameInfo.dat)"},
        {"--screenshot", dir / "elsewhere" / ".." / "data" / "GameInfo.dat",
         "the save file (GameInfo.dat)"},
        {"--screenshot", dir / "elsewhere" / "link.png", "the save file (GameInfo.dat)"},
        {"--screenshot", data / "leaderboard.db", "the leaderboard's database (leaderboard.db)"},
        {"--screenshot", data / "leaderboard.db-wal",
         "the leaderboard's database (leaderboard.db-wal)"},
        {"--screenshot", data / "contrail.log", "the log (contrail.log)"},
        {"--screenshot", data / "window.json", "the window's settings (window.json)"},
        {"--screenshot", data / "picture-cache" / "kept.png",
         "a picture the game keeps (picture-cache/)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.path.string());
        const fs::path real = fs::weakly_canonical(c.path);
        const bool existed = fs::exists(real);
        const std::string before = existed ? Slurp(real) : "";
        Result r = Run({"--headless", "--frames", "1", c.option, c.path.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("contrail: ") + c.option + " " + c.path.string() + ": it is " +
                             c.named + "; name another file\n");
        EXPECT_EQ(fs::exists(real), existed);
        // Compared whole, not printed: a picture over the save would fill the screen.
        EXPECT_TRUE(!existed || Slurp(real) == before) << "the file was changed";
    }
    Result shot =
        Run({"--headless", "--frames", "1", "--screenshot", (data / "shot.png").string()});
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_TRUE(fs::exists(data / "shot.png"));
}

TEST_F(ContrailBinary, NumbersAtTheirBoundsAreTaken) {
    Result r =
        Run({"--headless", "--frames", "2", "--dt", "0.0001", "--seed", "4294967295", "--report"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 2);
    r = Run({"--headless", "--seconds", "2", "--dt", "1", "--report"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 2);
}

// A headless run with only an input script ends 2 s of game time after its last event (it
// never ended before).
TEST_F(ContrailBinary, HeadlessScriptRunEndsTwoSecondsAfterItsLastEvent) {
    std::ofstream(dir / "in.txt") << "0.5 stick 1 0\n1.5 release\n";
    Result r =
        Run({"--headless", "--input", (dir / "in.txt").string(), "--dt", "0.25", "--report"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json report = nlohmann::json::parse(r.out);
    EXPECT_DOUBLE_EQ(report["seconds"].get<double>(), 3.5);
    EXPECT_EQ(report["frames"], 14);
    // A frame limit still comes first.
    r = Run({"--headless", "--input", (dir / "in.txt").string(), "--frames", "3", "--report"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 3);
}

// Bad scene data stops the program with status 2 and exactly the loader's one line.
TEST_F(ContrailBinary, BadSceneExitsTwoNamingFileObjectAndField) {
    struct Case {
        const char* kind;
        const char* scene;
        const char* where;  // the message after the file's path
    };
    const Case cases[] = {
        {"malformed JSON", "{\"objects\": [",
         ": not valid JSON at line 1, column 14: syntax "
         "error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"unknown component",
         R"({"objects": [{"name": "Root", "children": [{"name": "Kid",
             "components": [{"type": "Nope"}]}]}]})",
         ": Root/Kid: components[0]: unknown component 'Nope'"},
        {"unknown key", R"({"objects": [{"name": "Root", "speed": 3}]})",
         ": Root: speed: unknown key"},
        {"missing file", nullptr, ": cannot read the scene file"},
    };
    for (const Case& c : cases) {
        std::string path = c.scene ? WriteScene(c.scene) : (dir / "absent.json").string();
        Result r = Run({"--headless", "--scene", path, "--frames", "1"});
        EXPECT_EQ(r.status, 2) << c.kind;
        EXPECT_EQ(r.err, "contrail: " + path + c.where + "\n") << c.kind;
    }
}

// Every command of the README's section on running without a window runs as written, from a
// folder laid out like the repository (the build and the tools), and ends by itself.
TEST_F(ContrailBinary, ReadmeExamplesRunAsWritten) {
    const fs::path repo = fs::path(CONTRAIL_SOURCE_ASSETS).parent_path();
    std::ifstream readme(repo / "README.md");
    ASSERT_TRUE(readme) << "no README.md beside the assets";
    fs::create_directories(dir / "build");
    fs::create_symlink(CONTRAIL_BINARY, dir / "build" / "contrail");
    fs::create_symlink(repo / "tools", dir / "tools");
    std::vector<std::string> examples;
    for (std::string line; std::getline(readme, line);) {
        const std::string command = line.substr(0, line.find('#'));
        if (command.rfind("build/contrail ", 0) == 0 ||
            command.rfind("xvfb-run -a build/contrail ", 0) == 0)
            examples.push_back(command);
    }
    ASSERT_GE(examples.size(), 4u);
    for (const std::string& example : examples) {
        // The shell as a reader would type it; the default data folder kept in the test's.
        std::string cmd = "cd " + Quote(dir.string()) +
                          " && XDG_DATA_HOME=" + Quote((dir / "xdg").string()) +
                          " SDL_AUDIODRIVER=dummy timeout 120 " + example + " >" +
                          Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string());
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
            << example << ": " << Slurp(dir / "err");
        if (example.find("--report") != std::string::npos) {
            EXPECT_TRUE(nlohmann::json::parse(Slurp(dir / "out"), nullptr, false).is_object())
                << example;
        }
    }
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_TRUE(fs::exists(dir / "menu.png"));
}

// Where the system gives no data folder (no home folder, or one its data folder cannot be made
// in), the game keeps its files in the folder it started from, and says so: it did that
// silently, and a start from elsewhere then found no save.
TEST_F(ContrailBinary, WithoutTheSystemsDataFolderTheStartingFolderIsUsedAndNamed) {
    for (const char* env : {"-u HOME -u XDG_DATA_HOME", "XDG_DATA_HOME=/proc/none"}) {
        SCOPED_TRACE(env);
        const fs::path here = dir / (std::string("start-") + (env[0] == '-' ? "a" : "b"));
        fs::create_directories(here);
        const std::string cmd = "cd " + Quote(here.string()) + " && env " + env + " timeout 60 " +
                                Quote(CONTRAIL_BINARY) + " --headless --frames 1 2>" +
                                Quote((dir / "err").string());
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
        const std::string err = Slurp(dir / "err");
        EXPECT_EQ(err.rfind("error: the system gives no data folder (", 0), 0u) << err;
        EXPECT_NE(err.find("); the save and scores go in " + here.string() +
                           " (--data-dir chooses another)\n"),
                  std::string::npos)
            << err;
        EXPECT_TRUE(fs::exists(here / "GameInfo.dat"));
    }
}

// An empty or relative XDG_DATA_HOME counts as not given, and the data folder is the one under
// the home folder: an empty one put it at /Contrail/contrail (or, where that cannot be made, in
// the folder the game started from), a relative one under whatever folder it started from.
TEST_F(ContrailBinary, AnEmptyOrRelativeDataBaseCountsAsNotGiven) {
    const fs::path home = dir / "home";
    for (const char* base : {"", "rel/data"}) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + base);
        fs::remove_all(dir / "start");
        fs::remove_all(home);
        fs::create_directories(dir / "start");
        fs::create_directories(home);
        const std::string cmd =
            "cd " + Quote((dir / "start").string()) + " && env HOME=" + Quote(home.string()) +
            " XDG_DATA_HOME=" + Quote(base) + " timeout 60 " + Quote(CONTRAIL_BINARY) +
            " --headless --frames 1 2>" + Quote((dir / "err").string());
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir / "err");
        EXPECT_TRUE(fs::exists(home / ".local/share/Contrail/contrail/GameInfo.dat"));
        EXPECT_TRUE(fs::is_empty(dir / "start"));
    }
}

// The share's file link is made from the data folder: a relative --data-dir gave
// "file://rel/...", which names no file.
TEST(DataFolder, IsAbsoluteWhateverWayItIsGiven) {
    const fs::path here = fs::current_path();
    EXPECT_EQ(App::FindDataDir("rel/saves"), (here / "rel/saves").string());
    EXPECT_EQ(App::FindDataDir("./rel/../saves/"), (here / "saves").string());
    EXPECT_EQ(App::FindDataDir("/abs/saves"), "/abs/saves");
    EXPECT_EQ(App::FindDataDir("/"), "/");
}

// A data folder the program makes holds the player's saves: it is the player's alone, as the
// platform's own data folder is, at every level it makes.
TEST_F(ContrailBinary, DataFolderItMakesIsTheOwnersOnly) {
    const fs::path made = dir / "new" / "data";
    Result r = Run({"--headless", "--frames", "1", "--data-dir", made.string()}, false);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const fs::path& folder : {dir / "new", made})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all)
            << folder;
    EXPECT_TRUE(fs::exists(made / "GameInfo.dat"));
}

// While a window plays with a data folder (its sole hold, taken here), a second copy is told
// so in one line and leaves the save as it was; runs without a window share a folder.
TEST_F(ContrailBinary, ASecondCopyOnTheWindowsDataFolderIsToldAwayAndSavesNothing) {
    Result first = Run({"--headless", "--autopilot", "--seconds", "5", "--seed", "2"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string save = Slurp(dir / "data" / "GameInfo.dat");
    ASSERT_FALSE(save.empty());
    {
        FolderLock window;
        ASSERT_TRUE(window.Take((dir / "data").string(), FolderLock::Kind::sole));
        Result second = Run({"--headless", "--autopilot", "--seconds", "5", "--seed", "3"});
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find((dir / "data").string() + ": another copy"), std::string::npos)
            << second.err;
        EXPECT_EQ(second.err.find('\n'), second.err.size() - 1) << "one line: " << second.err;
        EXPECT_EQ(Slurp(dir / "data" / "GameInfo.dat"), save);
    }
    FolderLock other;
    ASSERT_TRUE(other.Take((dir / "data").string(), FolderLock::Kind::shared));
    Result beside = Run({"--headless", "--autopilot", "--seconds", "5", "--seed", "3"});
    EXPECT_EQ(beside.status, 0) << beside.err;
}
