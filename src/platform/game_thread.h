// The way back to the game thread for callbacks that other threads, or outside services, may run at
// any later time, even after the engine they were meant for has ended: a copy of a GameThread may be
// kept and used anywhere, and once its engine is gone what it is handed is dropped, never run.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace bs {

// The engine's queue of handed-over callbacks; the engine runs them at the start of each frame.
class GameThreadQueue {
public:
    void push(std::function<void()> fn) {
        std::function<void()> wake;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(fn));
            wake = onPush_;
        }
        if (wake) wake();
    }
    bool empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.empty();
    }
    // Called on the pushing thread after each push: a host that sleeps between frames wakes
    // for the callback (it must be safe to call from any thread).
    void setOnPush(std::function<void()> wake) {
        std::lock_guard<std::mutex> lock(mutex_);
        onPush_ = std::move(wake);
    }
    std::deque<std::function<void()>> takeAll() {
        std::deque<std::function<void()>> out;
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(queue_);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::function<void()> onPush_;
};

class GameThread {
public:
    GameThread() = default;
    explicit GameThread(std::weak_ptr<GameThreadQueue> queue) : queue_(std::move(queue)) {}

    // Thread-safe: run `fn` on the game thread at the start of its next frame, or nowhere once the
    // engine has ended.
    void post(std::function<void()> fn) const {
        if (const auto queue = queue_.lock()) queue->push(std::move(fn));
    }

private:
    std::weak_ptr<GameThreadQueue> queue_;
};

}  // namespace bs
