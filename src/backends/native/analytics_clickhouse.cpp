/*
 * Turns the settings into a target, a batch of stored events into newline-separated JSON, and one
 * HTTP POST of those rows into an InsertResult. The upload thread calls jsonEachRow and passes the
 * text to insertRows, which sorts the answer into four outcomes. Only Stored lets the caller
 * delete its rows; the other three leave them to be sent again.
 */
#include "backends/native/analytics_clickhouse.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "backends/services/analytics_columns.h"

namespace bs::services {

namespace {

using Json = nlohmann::json;

// The first line of a server's reason, short and free of control characters.
std::string firstLine(const std::string& body) {
    // Stops at the first line break or after 200 bytes. The cast to unsigned keeps bytes of 0x80
    // and above, so UTF-8 text passes while a tab becomes '?'.
    std::string out;
    for (const char c : body) {
        if (c == '\n' || c == '\r' || out.size() >= 200) break;
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return out;
}

// Matches only at the very start of the body, and the comma ends the number: code 60 matches
// "Code: 60, ..." but not "Code: 600, ...".
bool saysCode(const std::string& body, std::initializer_list<int> codes) {
    for (const int code : codes)
        if (body.rfind("Code: " + std::to_string(code) + ",", 0) == 0) return true;
    return false;
}

}  // namespace

ClickHouseTarget clickHouseTarget(const ServicesSettings& settings) {
    ClickHouseTarget t;
    t.address = settings.analyticsUploadUrl;
    t.database = settings.analyticsDatabase;
    t.table = settings.analyticsTable;
    t.user = settings.analyticsUser;
    t.password = settings.analyticsPassword;
    // A variable that is set but empty also replaces the password from the settings.
    if (const char* fromEnvironment = std::getenv("BALLSORT_ANALYTICS_PASSWORD")) t.password = fromEnvironment;
    t.compress = settings.analyticsCompress;
    return t;
}

std::string addressForLog(const std::string& address) {
    const size_t scheme = address.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = address.find('@', from);
    const size_t slash = address.find('/', from);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return address;
    return address.substr(0, from) + address.substr(at + 1);
}

std::string jsonEachRow(const std::vector<StoredEvent>& events, const std::string& buildId) {
    std::string rows;
    for (const StoredEvent& e : events) {
        // Parsing with exceptions off gives a discarded value for bad text. That is not an object,
        // so the event is still sent, with its level and time worked out from empty parameters.
        Json params = Json::parse(e.params, nullptr, false);
        if (!params.is_object()) params = Json::object();
        const Json row{{"install_id", e.installId},
                       {"sequence", e.sequence},
                       {"event", e.name},
                       {"level", analyticsLevelOf(e.name, params)},
                       {"time", analyticsTimeOf(params)},
                       {"client_time", e.recordedMs / 1000},
                       {"build_id", buildId}};
        // Invalid UTF-8 is replaced instead of throwing, so one bad name cannot stop the batch.
        // Line breaks inside strings are escaped, which keeps each row on one line.
        rows += row.dump(-1, ' ', false, Json::error_handler_t::replace);
        rows += '\n';
    }
    return rows;
}

InsertResult insertRows(const ClickHouseTarget& target, const std::string& rows, const HttpLimits& limits) {
    std::string url = target.address;
    if (url.empty() || url.back() != '/') url += '/';
    url += "?query=" + urlEncode("INSERT INTO " + target.tableName() + " FORMAT JSONEachRow");
    HttpPost post;
    post.body = rows;
    post.contentType = "application/x-ndjson";
    post.user = target.user;
    post.password = target.password;
    post.gzip = target.compress;
    const HttpResult r = httpPost(url, post, limits);
    const std::string where = "ClickHouse at " + addressForLog(target.address);
    // Both tests are needed: a 200 whose transfer did not end well falls through to Failed, and
    // its rows are kept.
    if (r.ok && r.status == 200) return {InsertOutcome::Stored, {}, "stored"};
    // The body's code counts whatever the HTTP status is, so a refusal reported under another
    // status is still recognised.
    if (r.status == 401 || r.status == 403 || saysCode(r.body, {192, 193, 194, 195, 516}))
        return {InsertOutcome::Refused, where + " refused user \"" + target.user + "\" (wrong password or unknown user)", "refused"};
    if (r.status == 404 || saysCode(r.body, {60, 81}))
        return {InsertOutcome::NoTable, "the table " + target.tableName() + " does not exist on " + where +
                                            " (tools/analytics/schema.sql creates it)",
                "no table"};
    std::string reason = where + ": " + (r.ok ? "the server answered " + std::to_string(r.status) : r.error);
    if (!r.ok && !r.body.empty()) reason += " (" + firstLine(r.body) + ")";
    return {InsertOutcome::Failed, reason,
            "status " + std::to_string(r.status) + " transfer " + std::to_string(r.transferCode)};
}

}  // namespace bs::services
