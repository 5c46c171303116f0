/*
 * Gathers everything an analytics queue needs into one options value, from the services settings,
 * the stored identity and the environment, and builds the queue from it.
 */
#include "backends/native/analytics_build.h"

#include "backends/services/analytics_identity.h"
#include "backends/native/analytics_journal.h"

#ifndef BALLSORT_BUILD_ID
// A build that does not define the macro still compiles, and its rows carry the build_id
// "unknown".
#define BALLSORT_BUILD_ID "unknown"
#endif

namespace bs::services {

const char* gameBuildId() { return BALLSORT_BUILD_ID; }

AnalyticsQueueOptions analyticsQueueOptions(const ServicesSettings& settings, PreferenceStore& prefs) {
    AnalyticsQueueOptions options;
    options.target = clickHouseTarget(settings);
    const AnalyticsIdentity identity = analyticsIdentity(prefs);
    options.installId = identity.installId;
    options.sequenceStart = identity.sequenceStart;
    options.buildId = gameBuildId();
    options.batchSize = settings.analyticsBatchSize;
    options.timeoutSeconds = settings.fetchTimeoutSeconds;
    // This must come before the queue is constructed: the queue keeps its options const, so
    // callbacks cannot be added later.
    journalEventsIfAsked(options);
    return options;
}

std::shared_ptr<AnalyticsQueue> makeAnalyticsQueue(const std::filesystem::path& file, const ServicesSettings& settings,
                                                   PreferenceStore& prefs) {
    return std::make_shared<AnalyticsQueue>(file, analyticsQueueOptions(settings, prefs));
}

}  // namespace bs::services
