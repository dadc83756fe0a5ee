#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

// Forked children for tests that need a process to crash, be killed or run under limits.
// A child never returns into the test runner: it always ends with _exit, so a failure inside
// it cannot go on to run the rest of the suite in the child.
namespace child_process {

// Starts `body` in a child; its result is the exit status, an escaping exception gives 125.
// Returns the child's id, or -1 when fork fails.
inline pid_t Start(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int code = 125;
    try {
        code = body();
    } catch (...) {
    }
    _exit(code);
}

// Waits for the child and returns its wait status (-1 when there is none).
inline int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// Runs `body` in a child to the end; true when it exited with status 0.
inline bool RunsToZero(const std::function<int()>& body) {
    const pid_t pid = Start(body);
    if (pid < 0) return false;
    const int status = Wait(pid);
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace child_process
