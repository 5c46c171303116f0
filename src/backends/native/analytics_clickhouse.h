// The analytics upload's side of ClickHouse: one batch of stored events becomes one
// `INSERT INTO db.table FORMAT JSONEachRow` over the server's http interface (port 8123 by default),
// one JSON object per line with the columns of tools/analytics/schema.sql. A batch sent again (its
// answer was lost) carries the same (install_id, sequence) keys, and the table's ReplacingMergeTree
// keeps one row per key, so queries read with FINAL count every event once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/native/http_client.h"
#include "platform/services_settings.h"

namespace bs::services {

struct ClickHouseTarget {
    std::string address;  // "http://host:8123"; "" uploads nothing
    std::string database = "ballsort", table = "events";
    std::string user = "default", password;
    bool compress = true;
    std::string tableName() const { return database + "." + table; }
};

// The target the settings name; the password comes from BALLSORT_ANALYTICS_PASSWORD when that is set.
ClickHouseTarget clickHouseTarget(const ServicesSettings& settings);

// The address as a log line may show it: any "user:password@" in it left out.
std::string addressForLog(const std::string& address);

// One event as the queue stored it.
struct StoredEvent {
    int64_t sequence = 0;
    std::string installId, name, params;  // params: a JSON object
    int64_t recordedMs = 0;               // client time, milliseconds since 1970
};

// The rows of a batch: install_id, sequence, event, level (the N of "level_finish_N", or the "level"
// parameter), time (the "time" parameter as a number), client_time (seconds), build_id.
std::string jsonEachRow(const std::vector<StoredEvent>& events, const std::string& buildId);

enum class InsertOutcome {
    Stored,   // HTTP 200: the server has committed the rows
    Refused,  // the user or its password was refused
    NoTable,  // the database or the table does not exist
    Failed,   // anything else: the server is down, slow, broke off, answered 5xx...
};
struct InsertResult {
    InsertOutcome outcome = InsertOutcome::Failed;
    std::string reason;  // one line, without the password
    // The same for failures of one kind (the reason's text may differ, by a time in it say).
    std::string kind;
};

InsertResult insertRows(const ClickHouseTarget& target, const std::string& rows, const HttpLimits& limits);

}  // namespace bs::services
