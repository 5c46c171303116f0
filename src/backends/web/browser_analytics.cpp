/*
 * Turns each event into a serialized row with its own sequence number and hands it to the page's
 * script, which stores it. The constructor sets up the identity, converts events kept in the older
 * form and starts the settings fetch. Afterwards pump polls for that answer and, when it names an
 * upload address, passes the upload configuration to the script; recording works without waiting
 * for any of this.
 */
#include "backends/web/browser_analytics.h"

#include <chrono>
#include <cstdlib>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "backends/services/analytics_columns.h"
#include "backends/services/analytics_identity.h"
#include "backends/services/settings_file.h"
#include "platform/log.h"

#ifndef BALLSORT_BUILD_ID
#define BALLSORT_BUILD_ID "unknown"
#endif

namespace {

using Json = nlohmann::json;

// The page's side lives in analytics_upload.js (Module.ballsortAnalytics).
EM_JS(int, bsAnalyticsStore, (const char* row, int limit), {
    return Module.ballsortAnalytics.store(UTF8ToString(row), limit);
});

// Returns the number under which the answer is later taken; the member holding it uses 0 for no
// fetch outstanding.
EM_JS(int, bsAnalyticsFetchSettings, (const char* file), {
    return Module.ballsortAnalytics.fetchSettings(UTF8ToString(file));
});

// "1<text>" (the file), "0<reason>" (none could be read), in memory the caller frees; null while pending.
EM_JS(char*, bsAnalyticsTakeSettings, (int id), {
    const answer = Module.ballsortAnalytics.takeSettings(id);
    if (answer === null) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const at = _malloc(size);
    stringToUTF8(answer, at, size);
    return at;
});

// The events an earlier build kept (JSON objects of name and parameters), as a JSON list the caller frees.
EM_JS(char*, bsAnalyticsOldEvents, (), {
    const text = Module.ballsortAnalytics.oldEvents();
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});

// Takes a JSON list of row texts; a result of 0 means the storage refused them.
EM_JS(int, bsAnalyticsReplaceOld, (const char* rows), {
    return Module.ballsortAnalytics.replaceOld(JSON.parse(UTF8ToString(rows)));
});

EM_JS(void, bsAnalyticsUpload, (const char* config), {
    Module.ballsortAnalytics.configure(JSON.parse(UTF8ToString(config)));
});

// The player's clock, seconds since 1970.
int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace bs::web {

std::string analyticsRow(const AnalyticsEvent& event, const std::string& installId, int64_t sequence,
                         int64_t clientTimeSeconds, const std::string& buildId) {
    // Parameters are gathered into one object first, because the level and time columns are
    // derived from it. If a name occurs twice, the later value wins.
    Json params = Json::object();
    for (const auto& parameter : event.parameters)
        std::visit([&](const auto& v) { params[parameter.first] = v; }, parameter.second);
    const Json row{{"install_id", installId},
                   {"sequence", sequence},
                   {"event", event.name},
                   {"level", services::analyticsLevelOf(event.name, params)},
                   {"time", services::analyticsTimeOf(params)},
                   {"client_time", clientTimeSeconds},
                   {"build_id", buildId}};
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw on them.
    return row.dump(-1, ' ', false, Json::error_handler_t::replace);
}

BrowserAnalytics::BrowserAnalytics(PreferenceStore& prefs, int limit) : limit_(limit) {
    // The identity has to be in place before the old events are converted, since their rows take
    // the install id and the first sequence numbers of this visit.
    const services::AnalyticsIdentity identity = services::analyticsIdentity(prefs);
    installId_ = identity.installId;
    nextSequence_ = identity.sequenceStart;
    convertOldEvents();
    settingsFetch_ = bsAnalyticsFetchSettings(kSettingsFile);
}

void BrowserAnalytics::convertOldEvents() {
    char* raw = bsAnalyticsOldEvents();
    // Parsing without exceptions yields a discarded value for malformed text, which the array
    // check below turns away.
    const Json old = Json::parse(raw, nullptr, false);
    std::free(raw);
    if (!old.is_array() || old.empty()) return;
    // Their time of recording was not kept: they count as recorded now.
    const int64_t now = nowSeconds();
    // One row is made for each old entry, even one without a usable name or parameters, so the new
    // list matches the old one in length and order.
    Json rows = Json::array();
    for (const Json& e : old) {
        AnalyticsEvent event;
        if (e.is_object() && e.contains("name") && e["name"].is_string()) event.name = e["name"].get<std::string>();
        if (e.is_object() && e.contains("parameters") && e["parameters"].is_object())
            for (const auto& [key, value] : e["parameters"].items()) {
                // Only integers and strings are carried over; fractions, booleans and nested
                // values are left out of the row.
                if (value.is_number_integer()) event.parameters.emplace_back(key, value.get<int64_t>());
                else if (value.is_string()) event.parameters.emplace_back(key, value.get<std::string>());
            }
        rows.push_back(analyticsRow(event, installId_, nextSequence_++, now, BALLSORT_BUILD_ID));
    }
    // The elements are rows already serialized to text, so the script receives a list of strings
    // rather than of objects.
    if (bsAnalyticsReplaceOld(rows.dump().c_str()) == 0)
        log().error("analytics: the browser's storage refused the events of an earlier version; they stay as they were");
}

void BrowserAnalytics::record(AnalyticsEvent event) {
    const int64_t now = nowSeconds();
    // The number is used up even if the store then fails, which leaves a gap but never gives one
    // number to two events of this visit.
    const std::string row = analyticsRow(event, installId_, nextSequence_++, now, BALLSORT_BUILD_ID);
    if (bsAnalyticsStore(row.c_str(), limit_) != 0) return;
    if (!warned_) log().error("analytics: the browser's storage refused an event; it is lost");
    // Later refusals stay silent, so full storage does not write a log line for each event.
    warned_ = true;
}

void BrowserAnalytics::pump() {
    // Zero means the answer was already handled, so the settings are applied at most once.
    if (settingsFetch_ == 0) return;
    char* answer = bsAnalyticsTakeSettings(settingsFetch_);
    if (!answer) return;
    settingsFetch_ = 0;
    // The first character is the success flag and the rest is the file's text or the failure's
    // reason. Both are copied out before the buffer is freed.
    const std::string text = answer + 1;
    const bool ok = answer[0] == '1';
    std::free(answer);
    if (ok) configure(text);
    else log().info(std::string("analytics: kept in this browser (") + kSettingsFile + ": " + text + ")");
}

void BrowserAnalytics::configure(const std::string& text) {
    ServicesSettings settings;
    // The same checks as the desktop game's settings file: database and table names of letters,
    // digits and '_' only, since they are written into the insert's query.
    for (const std::string& error : services::applySettingsText(text, settings))
        log().error(std::string("services settings ") + kSettingsFile + ": " + error);
    // Errors logged above do not end the setup; what counts from here is whether an upload address
    // is present.
    if (settings.analyticsUploadUrl.empty()) {
        log().info(std::string("analytics: kept in this browser (") + kSettingsFile + " names no analytics_upload_url)");
        return;
    }
    // A braced list of pairs that each start with a string becomes a JSON object. The timeout is
    // converted from seconds, so 10 becomes 10000 milliseconds.
    const Json config{{"address", settings.analyticsUploadUrl},
                      {"database", settings.analyticsDatabase},
                      {"table", settings.analyticsTable},
                      {"user", settings.analyticsUser},
                      {"password", settings.analyticsPassword},
                      {"batchSize", settings.analyticsBatchSize},
                      {"timeoutMs", settings.fetchTimeoutSeconds * 1000}};
    bsAnalyticsUpload(config.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

}  // namespace bs::web
