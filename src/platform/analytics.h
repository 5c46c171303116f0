// Analytics events and the sink they go to: a service the host provides (none: events are dropped).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bs {

struct AnalyticsEvent {
    using Value = std::variant<int64_t, std::string>;
    std::string name;
    std::vector<std::pair<std::string, Value>> parameters;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // Never blocks the game for long; safe from any thread.
    virtual void record(AnalyticsEvent event) = 0;
};

// Keeps every event in memory: the headless host, tests and the simulator read them back.
class AnalyticsRecorder final : public AnalyticsSink {
public:
    void record(AnalyticsEvent event) override {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
    }
    // Events since the last take().
    std::vector<AnalyticsEvent> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(events_, {});
    }

private:
    std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace bs
