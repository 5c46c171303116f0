#include "services/services_helper.h"

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/analytics_names.h"
#include "services/float_text.h"

namespace bs {

ServicesHelper::ServicesHelper() { defineOperation("Activate", [this] { Activate(); }); }

void ServicesHelper::Activate() {
    // The dependency check and the remote fetch land with the services themselves.
}

void ServicesHelper::LogLevelUp(int32_t l, float kacsn) {
    AnalyticsSink* analytics = engine().services().find<AnalyticsSink>();
    if (analytics) analytics->record({kLevelUpEvent, {{kLevelParameter, int64_t(l)}}});
    const std::string time = floatText(kacsn);
    log().info("level_" + std::to_string(l) + " ,time:" + time);
    if (analytics) analytics->record({"level_finish_" + std::to_string(l), {{"time", time}}});
}

}  // namespace bs
