#include "backends/web/browser_analytics.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace {

// Appends one event (JSON text) to the queue under `key`, keeping the newest `limit`. A damaged
// queue starts afresh. 1 when stored, and when the game has moved to another tab (whose game
// keeps the queue from then on: this one must not write over it).
EM_JS(int, bsQueueEvent, (const char* key, const char* event, int limit), {
    try {
        if (typeof ballsortOneTab === "object" && !ballsortOneTab.playsHere()) return 1;
        const k = UTF8ToString(key);
        let queue = [];
        try {
            queue = JSON.parse(localStorage.getItem(k) || "[]");
            if (!Array.isArray(queue)) queue = [];
        } catch (e) {
            queue = [];
        }
        queue.push(JSON.parse(UTF8ToString(event)));
        if (queue.length > limit) queue.splice(0, queue.length - limit);
        localStorage.setItem(k, JSON.stringify(queue));
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace bs::web {

void BrowserAnalytics::record(AnalyticsEvent event) {
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& parameter : event.parameters)
        std::visit([&](const auto& v) { parameters[parameter.first] = v; }, parameter.second);
    const nlohmann::json line{{"name", event.name}, {"parameters", parameters}};
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (bsQueueEvent(kKey, text.c_str(), limit_) != 0) return;
    if (!warned_) log().error("analytics: the browser's storage refused an event; it is lost");
    warned_ = true;
}

}  // namespace bs::web
