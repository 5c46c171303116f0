// Analytics events kept in the browser's local storage: a queue under one key, at most `limit`
// events (the oldest go first when it is full). Storage that refuses the write (full, switched
// off) loses that event with one log line and never stops the game.
#pragma once

#include <string>

#include "platform/analytics.h"

namespace bs::web {

class BrowserAnalytics final : public AnalyticsSink {
public:
    static constexpr const char* kKey = "ballsort.analytics";
    explicit BrowserAnalytics(int limit = 500) : limit_(limit) {}
    void record(AnalyticsEvent event) override;

private:
    int limit_;
    bool warned_ = false;
};

}  // namespace bs::web
