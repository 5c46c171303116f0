// The analytics queue as a host sets it up from the services settings: the ClickHouse target, the
// install's identity from the preference store, the game's build id, the crash tests' journal.
#pragma once

#include <filesystem>
#include <memory>

#include "backends/native/analytics_queue.h"
#include "platform/preference_store.h"
#include "platform/services_settings.h"

namespace bs::services {

// The build the events came from (the source revision this program was built from).
const char* gameBuildId();

AnalyticsQueueOptions analyticsQueueOptions(const ServicesSettings& settings, PreferenceStore& prefs);
std::shared_ptr<AnalyticsQueue> makeAnalyticsQueue(const std::filesystem::path& file, const ServicesSettings& settings,
                                                   PreferenceStore& prefs);

}  // namespace bs::services
