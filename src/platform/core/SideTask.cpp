/*
 * Runs the work once, on a worker or inside the constructor, and holds what it threw until Join
 * passes it on.
 */
#include "platform/core/SideTask.h"

#include <system_error>
#include <utility>

SideTask::SideTask(std::function<void()> work) : work_(std::move(work)) {
#ifdef __EMSCRIPTEN__
    Run();  // a page has no threads
#else
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        Run();  // no thread to spare: done now
    }
#endif
}

SideTask::~SideTask() {
    if (thread_.joinable()) thread_.join();
}

void SideTask::Run() {
    try {
        work_();
    } catch (...) {
        failed_ = std::current_exception();
    }
}

void SideTask::Join() {
    if (thread_.joinable()) thread_.join();
    // The worker has ended by now, so `failed_` can be read without a lock.
    if (std::exception_ptr failed = std::exchange(failed_, nullptr)) std::rethrow_exception(failed);
}
