// Where analytics events go until the real services arrive: a process-wide recording that tests
// and the simulator read back.
#pragma once

#include <cstdint>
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

class AnalyticsRecorder {
public:
    void record(AnalyticsEvent event) { events_.push_back(std::move(event)); }
    // Events since the last take().
    std::vector<AnalyticsEvent> take() { return std::exchange(events_, {}); }
    const std::vector<AnalyticsEvent>& events() const { return events_; }

private:
    std::vector<AnalyticsEvent> events_;
};

AnalyticsRecorder& analytics();

// Wire names of the service's predefined level-up event and its level parameter.
inline constexpr const char* kLevelUpEvent = "level_up";
inline constexpr const char* kLevelParameter = "level";

}  // namespace bs
