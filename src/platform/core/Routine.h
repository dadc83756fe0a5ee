#pragma once
#include <coroutine>
#include <exception>
#include <utility>

/// A resumable routine: a member coroutine of a component that waits game seconds or the
/// end of the frame. Start it with Component::StartRoutine; the engine resumes it on the
/// game loop and stops it for good when its object is deactivated or destroyed.
///
///   Routine DeactivateObj() {
///       co_await WaitForSeconds(4.5f);
///       gameObject().SetActive(false);
///   }
class Routine {
public:
    enum class Wait { None, Seconds, EndOfFrame };

    struct promise_type {
        Wait wait = Wait::None;
        double wakeAt = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over (to the engine's scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Waits the given game seconds: the routine resumes in the first frame whose game time has
/// reached the moment of the wait plus `seconds`.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits for the end of the frame: after rendering, before the frame is presented.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::EndOfFrame;
    }
    void await_resume() const noexcept {}
};
