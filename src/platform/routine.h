// Step routines: a component's coroutine that waits game time between steps, e.g.
//   Routine climb() { while (value < target) { value += step; co_await WaitSeconds{0.05f}; } }
//   startRoutine(climb());
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace bs {

class Routine {
public:
    struct promise_type {
        double wakeAt = 0;
        const double* now = nullptr;  // the game clock of the engine that runs the routine
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool done() const { return !handle_ || handle_.done(); }
    double wakeAt() const { return handle_ ? handle_.promise().wakeAt : 0; }
    // The engine that runs the routine hands it its clock before the first step.
    void bindClock(const double* now) {
        if (handle_) handle_.promise().now = now;
    }
    void resume() {
        if (handle_ && !handle_.done()) handle_.resume();
    }

private:
    Handle handle_;
};

// co_await WaitSeconds{s}: the routine goes on at the first step routine pass s seconds later.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeAt = (h.promise().now ? *h.promise().now : 0.0) + seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace bs
