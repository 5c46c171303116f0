// Who sends the analytics events: an install id (random, made on the first run and kept in the
// preference store with the player's other values) and where a new event queue starts numbering.
//
// Events are keyed by (install id, sequence) on the server, so a sequence must never be handed out
// twice for one install, also when a damaged queue file is set aside and a new one begun. Each run
// counts itself in the store; a queue file begun in run G numbers its events from G * 2^32 + 1 on,
// above every number a file of an earlier run can have reached (a file keeps its own count while it
// lives). A store that lost its values makes a new install id, so its numbers cannot collide either.
#pragma once

#include <cstdint>
#include <string>

#include "platform/preference_store.h"

namespace bs::services {

struct AnalyticsIdentity {
    std::string installId;      // 32 lowercase hex digits in the 8-4-4-4-12 form of a UUID
    int64_t sequenceStart = 1;  // the first sequence of a queue file begun in this run
};

inline constexpr const char* kInstallIdKeys[4] = {"analytics_install_0", "analytics_install_1", "analytics_install_2",
                                                  "analytics_install_3"};
inline constexpr const char* kAnalyticsRunsKey = "analytics_runs";

// Reads the install id (making and storing it on the first run) and counts this run, in one batch.
AnalyticsIdentity analyticsIdentity(PreferenceStore& store);

}  // namespace bs::services
