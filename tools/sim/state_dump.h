// One line of JSON describing the running game: clock, store, controller, settings, labels,
// screens, board, the held ball, and what was logged, felt and reported since the last dump.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/vibrator.h"

namespace bs {
class Engine;
}

namespace bs::sim {

struct SinceLastDump {
    std::vector<LogLine> log;
    std::vector<HapticPulse> haptics;
    std::vector<AnalyticsEvent> analytics;
};

// `engine` is null before the first launch.
nlohmann::ordered_json stateDump(Engine* engine, const PreferenceStore& prefs, const SinceLastDump& since);

}  // namespace bs::sim
