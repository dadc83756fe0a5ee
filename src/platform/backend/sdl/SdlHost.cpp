#include "platform/backend/sdl/SdlHost.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/services/Url.h"

#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// SDL hands a link to xdg-open without waiting for its outcome, so an app link nothing
// handles would count as opened. The desktop's own table says whether anything handles the
// scheme: `xdg-mime query default x-scheme-handler/SCHEME` names the application, or nothing.
bool SchemeHasHandler(const std::string& scheme) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string type = "x-scheme-handler/" + scheme;
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"),
                    const_cast<char*>("default"), const_cast<char*>(type.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    char buffer[256];
    ssize_t n = 0;
    while (started && (n = read(out[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           answer.find_first_not_of(" \t\r\n") != std::string::npos;
}

// The base of the data folder, when the environment gives one, is an absolute path; SDL takes
// an empty or a relative one as it stands (an empty one put the folder at /Contrail/contrail,
// or, where that cannot be made, none at all). Such a base counts as not given, as the desktop's
// base-directory rules say, and the one under the home folder applies.
void IgnoreUnusableDataBase() {
    const char* base = std::getenv("XDG_DATA_HOME");
    if (base && base[0] != '/') unsetenv("XDG_DATA_HOME");
}
}  // namespace
#else
namespace {
// Elsewhere SDL's opener reports a scheme nothing handles itself.
bool SchemeHasHandler(const std::string&) {
    return true;
}
void IgnoreUnusableDataBase() {}
}  // namespace
#endif

bool SdlHost::OpenLink(const std::string& url, std::string& error) {
    if (!IsWebLink(url)) {
        const std::string scheme = UrlScheme(url);
        if (scheme.empty()) {
            error = "not a link";
            return false;
        }
        if (!SchemeHasHandler(scheme)) {
            error = "no application here opens " + scheme + ": links";
            return false;
        }
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool SdlHost::CopyText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

std::string SdlHost::PrefPath(std::string& why) {
    IgnoreUnusableDataBase();
    char* pref = SDL_GetPrefPath("Contrail", "contrail");
    if (!pref) {
        why = SDL_GetError();
        return "";
    }
    std::string dir = pref;
    SDL_free(pref);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}
