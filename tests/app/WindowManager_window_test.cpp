// The game's window under a window manager (Openbox, on an X server of the test's own, keys
// sent with xdotool as a keyboard would): it comes back where it was left, at the next start
// and from fullscreen; a maximised window stays maximised through fullscreen over the size it
// had before; and the window manager's own fullscreen counts as fullscreen. The shared display
// of the other window tests has no window manager.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A program started with the test's environment, `extra` ("NAME=value") over it, its output
// in `log`; asked to end (SIGTERM) and reaped when this goes, unless it has ended already.
class Spawned {
public:
    Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            const std::string& log) {
        std::vector<std::string> env(extra);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& x : extra)
                replaced =
                    replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> args, vars;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
        args.push_back(nullptr);
        vars.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), vars.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Spawned() { Stop(); }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether it ended within `wait`, with its exit status in `status`.
    bool Ended(std::chrono::milliseconds wait, int& status) {
        for (auto end = std::chrono::steady_clock::now() + wait; pid_ > 0;) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                pid_ = -1;
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                return true;
            }
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Asks it to end, as a desktop's log-out does, and waits for it.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int raw = 0;
        waitpid(pid_, &raw, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Polls `done` every 20 ms for up to `wait`.
bool Within(std::chrono::milliseconds wait, const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + wait;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
}

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Size& s) {
        return out << s.w << "x" << s.h;
    }
};

class UnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb openbox xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs Xvfb, openbox and xdotool (scripts/deps installs them)";
        // The server names the display it took on a pipe.
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        fcntl(pipeFds[1], F_SETFD, 0);
        server_ = std::make_unique<Spawned>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen",
                                     "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
            std::vector<std::string>{}, dir / "xvfb.log");
        close(pipeFds[1]);
        std::string number;
        pollfd p{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeFds[0]);
        ASSERT_FALSE(number.empty())
            << "Xvfb gave no display: " << binary_run::Slurp(dir / "xvfb.log");
        display_ = ":" + number;
        const std::string ready = dir / "wm-ready";
        wm_ = std::make_unique<Spawned>(
            std::vector<std::string>{"openbox", "--sm-disable", "--config-file",
                                     CONTRAIL_TEST_DATA "/openbox/rc.xml", "--startup",
                                     "touch " + ready},
            Env(), dir / "openbox.log");
        ASSERT_TRUE(Within(10s, [&] { return std::filesystem::exists(ready); }))
            << "openbox did not start: " << binary_run::Slurp(dir / "openbox.log");
        std::filesystem::create_directories(dir / "data");
        // Every test starts from a window left at 100, 80 (its frame), 450 x 700 inside.
        std::ofstream(dir / "data/window.json")
            << R"({"width": 450, "height": 700, "x": 100, "y": 80})";
    }
    void TearDown() override {
        game_.reset();
        wm_.reset();
        server_.reset();
    }

    std::vector<std::string> Env() const {
        return {"DISPLAY=" + display_, "HOME=" + dir.path().string(), "SDL_AUDIODRIVER=dummy"};
    }
    nlohmann::json Remembered() const {
        return nlohmann::json::parse(binary_run::Slurp(dir / "data/window.json"), nullptr, false);
    }
    // The game with `extra` arguments, until `Close` or its end.
    void Launch(const std::vector<std::string>& extra) {
        std::vector<std::string> argv = {CONTRAIL_BINARY, "--data-dir", dir / "data"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        game_ = std::make_unique<Spawned>(argv, Env(), dir / "game.log");
    }
    // The game, until `Close`; its window's id once it has stood for a second (empty when it
    // does not): SDL makes the window anew for its renderer, and the first one goes.
    std::string Start() {
        Launch({"--seconds", "120"});
        std::string id;
        auto since = std::chrono::steady_clock::now();
        const bool stood = Within(30s, [&] {
            std::string found = Xdotool("search --name '^Contrail$'");
            found = found.substr(0, found.find('\n'));
            if (found.empty() || found != id || SizeOf(found).w == 0) {
                id = found;
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since > 1s;
        });
        return stood ? id : std::string();
    }
    // The game started on the window it was left as; empty, said, when it does not show so.
    std::string Opened() {
        const std::string id = Start();
        if (id.empty())
            ADD_FAILURE() << "no window: " << binary_run::Slurp(dir / "game.log");
        else if (const Size at = SettlesAt(id, windowed); !(at == windowed))
            ADD_FAILURE() << "the window opened at " << at;
        else
            return id;
        return "";
    }
    void ExpectLeftWhereItWas() const {
        EXPECT_EQ(Remembered()["x"], 100);
        EXPECT_EQ(Remembered()["y"], 80);
        EXPECT_EQ(Remembered()["width"], 450);
        EXPECT_EQ(Remembered()["height"], 700);
    }
    void Close() { game_.reset(); }
    int Ends() {
        int status = -1;
        EXPECT_TRUE(game_->Ended(30s, status)) << binary_run::Slurp(dir / "game.log");
        return status;
    }
    std::string Xdotool(const std::string& args) const {
        const std::string command = "DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null";
        std::string out;
        if (FILE* f = popen(command.c_str(), "r")) {
            char buffer[256];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
            pclose(f);
        }
        return out;
    }
    // Keys as the keyboard gives them, to the window that has the focus (the game's).
    void Press(const std::string& keys) const { Xdotool("key " + keys); }
    Size SizeOf(const std::string& id) const {
        const std::string shell = Xdotool("getwindowgeometry --shell " + id);
        auto field = [&](const std::string& name) {
            const auto at = shell.find(name + "=");
            return at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + name.size() + 1);
        };
        return {field("WIDTH"), field("HEIGHT")};
    }
    // The window's size once it settles at `want` (what it is when it does not).
    Size SettlesAt(const std::string& id, Size want) const {
        Size now;
        Within(10s, [&] { return (now = SizeOf(id)) == want; });
        return now;
    }

    TempDir dir;
    std::string display_;
    std::unique_ptr<Spawned> server_, wm_, game_;
    const Size windowed{450, 700}, screen{1280, 1024};
};

// The place kept is the frame's, which a window manager puts where it is asked to: kept as
// the inside's, the window came back a title bar lower at every start and every return.
TEST_F(UnderAWindowManager, TheWindowComesBackWhereItWasLeft) {
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Launch({"--frames", "5"});
        ASSERT_EQ(Ends(), 0) << binary_run::Slurp(dir / "game.log");
        ExpectLeftWhereItWas();
    }

    const std::string id = Opened();
    ASSERT_FALSE(id.empty());
    for (const char* toggle : {"F11", "alt+Return"}) {
        Press(toggle);
        EXPECT_EQ(SettlesAt(id, screen), screen) << toggle << ": fullscreen";
        Press(toggle);
        EXPECT_EQ(SettlesAt(id, windowed), windowed) << toggle << ": back in the window";
    }
    Close();
    ExpectLeftWhereItWas();
    EXPECT_EQ(Remembered()["fullscreen"], false);
}

TEST_F(UnderAWindowManager, AMaximisedWindowStaysMaximisedThroughFullscreen) {
    const std::string id = Opened();
    ASSERT_FALSE(id.empty());
    Press("alt+F10");  // the window manager's maximise (tests/data/openbox/rc.xml)
    Size maximised;
    ASSERT_TRUE(Within(10s, [&] { return (maximised = SizeOf(id)).w == screen.w; }));
    Press("F11");
    EXPECT_EQ(SettlesAt(id, screen), screen);
    Press("F11");
    EXPECT_EQ(SettlesAt(id, maximised), maximised) << "maximised again";
    // Restoring it brings back the window it was (before, it stayed at the screen's size).
    Press("alt+F10");
    EXPECT_EQ(SettlesAt(id, windowed), windowed) << "restored";
    Press("alt+F10");
    EXPECT_EQ(SettlesAt(id, maximised), maximised);
    // Closed maximised, it opens maximised again, over its own size and place.
    Close();
    EXPECT_EQ(Remembered()["maximized"], true);
    ExpectLeftWhereItWas();
    const std::string again = Start();
    ASSERT_FALSE(again.empty()) << binary_run::Slurp(dir / "game.log");
    EXPECT_EQ(SettlesAt(again, maximised), maximised) << "opened maximised";
    Press("alt+F10");
    EXPECT_EQ(SettlesAt(again, windowed), windowed) << "restored";
    Close();
    EXPECT_EQ(Remembered()["maximized"], false);
    ExpectLeftWhereItWas();
}

// The window manager's own fullscreen (its key or menu) is fullscreen to the game too: F11
// leaves it, and after the window manager ends one of the game's, one F11 makes it again.
TEST_F(UnderAWindowManager, TheWindowManagersOwnFullscreenCountsAsFullscreen) {
    const std::string id = Opened();
    ASSERT_FALSE(id.empty());
    Press("alt+F11");  // the window manager's fullscreen (tests/data/openbox/rc.xml)
    ASSERT_EQ(SettlesAt(id, screen), screen);
    Press("F11");
    EXPECT_EQ(SettlesAt(id, windowed), windowed) << "F11 left the window manager's fullscreen";
    Press("F11");
    ASSERT_EQ(SettlesAt(id, screen), screen);
    Press("alt+F11");
    EXPECT_EQ(SettlesAt(id, windowed), windowed) << "the window manager's leaving";
    Press("F11");
    EXPECT_EQ(SettlesAt(id, screen), screen) << "one F11 makes it fullscreen again";
    Close();
    EXPECT_EQ(Remembered()["fullscreen"], true);
    ExpectLeftWhereItWas();
}

}  // namespace
