#pragma once
#include <exception>
#include <functional>
#include <thread>

/// Work done on a worker thread while the caller goes on with its own: a start's slow steps
/// side by side (the first scene loads while the window opens). Join waits for it and
/// rethrows what it threw. Where no thread can be started (a browser page) the work is done
/// at once, in the constructor. Joined at the latest when it goes away, what it threw then
/// dropped, so that no way out of the caller leaves the thread running.
class SideTask {
public:
    explicit SideTask(std::function<void()> work);
    ~SideTask();
    SideTask(const SideTask&) = delete;
    SideTask& operator=(const SideTask&) = delete;

    /// Waits for the work to finish and rethrows what it threw (once).
    void Join();

private:
    void Run();

    std::function<void()> work_;
    std::exception_ptr failed_;
    std::thread thread_;
};
