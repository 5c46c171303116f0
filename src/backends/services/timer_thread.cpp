/*
 * Keeps a queue ordered by due time, then by arrival, and runs its jobs one at a time on a single
 * thread. Adding a job and stopping both change shared state under one mutex and then wake the
 * loop, which checks that state afresh after each wait and each job.
 */
#include "backends/services/timer_thread.h"

namespace bs::services {

TimerThread::TimerThread() : thread_([this] { loop(); }) {}

TimerThread::~TimerThread() { stop(); }

void TimerThread::after(double seconds, std::function<void()> job) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds > 0 ? seconds : 0));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push({Clock::now() + delay, order_++, std::move(job)});
    }
    wake_.notify_one();
}

void TimerThread::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // A job may call stop itself; a thread cannot join itself, so the join is skipped there.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TimerThread::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_) {
            // What was due already still runs (a value to store, a callback to hand over); timers
            // still counting are dropped.
            const auto now = Clock::now();
            if (jobs_.empty() || jobs_.top().due > now) return;
        } else if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = jobs_.top().due;
        if (!stopping_ && Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = std::move(const_cast<Job&>(jobs_.top()).run);
        jobs_.pop();
        // Released while the job runs, so the job can call after or stop without deadlock.
        lock.unlock();
        run();
        lock.lock();
    }
}

}  // namespace bs::services
