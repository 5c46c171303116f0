// One worker thread that runs jobs after a delay, in due order. The services run their callbacks
// here, off the game thread, as a device's services would. Stopping drops the jobs not yet due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace bs::services {

class TimerThread {
public:
    TimerThread();
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    void after(double seconds, std::function<void()> job);
    // Ends the thread after the jobs already due; the others are dropped. Safe to call twice.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
        bool operator>(const Job& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Job, std::vector<Job>, std::greater<Job>> jobs_;
    uint64_t order_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace bs::services
