// A fault injector for the crash tests, preloaded into the game (LD_PRELOAD): at one chosen
// step of writing the save (before the temporary file's first write, mid-write, before its
// flush, before or after the rename over the save) it kills the process with SIGKILL with a
// given probability per save, so that a test can die inside a save at every point where a
// real crash could. Settings come from the environment:
//   CONTRAIL_KILL_STEP    the step: 0 before writing, 1 mid-write, 2 before the flush,
//                         3 before the rename, 4 after the rename
//   CONTRAIL_KILL_CHANCE  probability per save, 0 to 1 (default 0: never)
//   CONTRAIL_KILL_SEED    seed of the draws (default 1)
//   CONTRAIL_KILL_MARK    a file that gets the name of the step it died at (optional)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr const char* kSaveName = "GameInfo.dat";
int g_saveFd = -1;

bool Roll() {
    static const double chance = [] {
        const char* s = std::getenv("CONTRAIL_KILL_CHANCE");
        return s ? std::atof(s) : 0.0;
    }();
    static std::mt19937 draws([] {
        const char* s = std::getenv("CONTRAIL_KILL_SEED");
        return s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 1u;
    }());
    return std::uniform_real_distribution<double>(0, 1)(draws) < chance;
}

constexpr const char* kSteps[] = {"before writing", "mid-write", "before the flush",
                                  "before the rename", "after the rename"};

void MaybeDie(int stepIndex) {
    static const int chosen = [] {
        const char* s = std::getenv("CONTRAIL_KILL_STEP");
        return s ? std::atoi(s) : 0;
    }();
    if (stepIndex != chosen || !Roll()) return;
    const char* step = kSteps[stepIndex];
    if (const char* mark = std::getenv("CONTRAIL_KILL_MARK")) {
        static auto open =
            reinterpret_cast<int (*)(const char*, int, ...)>(::dlsym(RTLD_NEXT, "open"));
        const int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            static auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(
                ::dlsym(RTLD_NEXT, "write"));
            next(fd, step, std::strlen(step));
            next(fd, "\n", 1);
            ::syscall(SYS_close, fd);
        }
    }
    ::kill(::getpid(), SIGKILL);
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool IsSaveTemp(const char* path) {
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    return base[0] == '.' && std::strncmp(base + 1, kSaveName, std::strlen(kSaveName)) == 0;
}

}  // namespace

extern "C" {

int mkostemp(char* tmpl, int flags) {
    static auto next = Next<int (*)(char*, int)>("mkostemp");
    const int fd = next(tmpl, flags);
    if (fd >= 0 && IsSaveTemp(tmpl)) g_saveFd = fd;
    return fd;
}

ssize_t write(int fd, const void* buf, size_t count) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd != g_saveFd || count == 0) return next(fd, buf, count);
    MaybeDie(0);
    // Half the bytes first, so a death can also leave a temporary file cut short.
    const size_t half = count > 1 ? count / 2 : count;
    const ssize_t n = next(fd, buf, half);
    if (n <= 0) return n;
    MaybeDie(1);
    return n;
}

int fsync(int fd) {
    static auto next = Next<int (*)(int)>("fsync");
    if (fd == g_saveFd) MaybeDie(2);
    return next(fd);
}

int close(int fd) {
    static auto next = Next<int (*)(int)>("close");
    if (fd == g_saveFd) g_saveFd = -1;
    return next(fd);
}

int rename(const char* from, const char* to) {
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    const bool save = IsSaveTemp(from);
    if (save) MaybeDie(3);
    const int result = next(from, to);
    if (save) MaybeDie(4);
    return result;
}

}  // extern "C"
