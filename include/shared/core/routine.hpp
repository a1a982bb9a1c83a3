#pragma once
// Timed routines: a component's operation that runs in steps. Write it as a
// coroutine returning Routine and wait between steps with
//   co_await WaitSeconds{1.5f};   // game seconds: stands still at time scale 0
//   co_await NextFrame{};         // until the next frame's routine phase
// The first step runs inside the call that starts the routine.
#include <coroutine>
#include <exception>
#include <utility>

namespace outrigger {

class Routine {
public:
    enum class Wait { None, Seconds, Frame };

    struct promise_type {
        Wait wait = Wait::None;
        float seconds = 0.0f;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs the next step; the promise then says what the routine waits for.
    void resume() {
        handle_.promise().wait = Wait::None;
        handle_.resume();
    }
    promise_type& promise() const { return handle_.promise(); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = Routine::Wait::Seconds;
        handle.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = Routine::Wait::Frame; }
    void await_resume() const noexcept {}
};

}  // namespace outrigger
