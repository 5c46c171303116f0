// Analytics in the browser. Each event becomes its ClickHouse row at once (the columns of
// tools/analytics/schema.sql, keyed by install id and sequence as the desktop game keys them) and is
// kept in the browser's local storage under one key, at most `limit` rows (the oldest go first when
// it is full). Storage that refuses the write (full, switched off) loses that event with one log
// line and never stops the game.
//
// The upload (analytics_upload.js) sends the stored rows to ClickHouse through fetch, in the
// background, and deletes only the rows an HTTP 200 of the insert acknowledged; rows whose answer
// was lost stay and go again with the same keys, which the table keeps once. Its settings are the
// analytics fields of services.json beside the page, fetched once per visit (no file, or no
// address in it: the rows stay in the browser).
//
// The keys: the install id and the count of visits live in the preference store with the
// player's other values (analytics_identity.h); each visit numbers its events from its own block
// (visit << 32) + 1 on, so a sequence never repeats, also when the queue entry alone was lost or two
// tabs of the game record at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics.h"
#include "platform/preference_store.h"
#include "platform/services_settings.h"

namespace bs::web {

// The row ClickHouse stores for one event (one line of JSONEachRow): install_id, sequence, event,
// level (the N of level_finish_N, or the "level" parameter), time (the "time" parameter as a
// number), client_time (seconds since 1970), build_id.
std::string analyticsRow(const AnalyticsEvent& event, const std::string& installId, int64_t sequence,
                         int64_t clientTimeSeconds, const std::string& buildId);

class BrowserAnalytics final : public AnalyticsSink {
public:
    static constexpr const char* kKey = "ballsort.analytics";
    static constexpr const char* kSettingsFile = "services.json";

    // Reads (on the first visit makes) the install id, counts this visit, and asks for the settings.
    explicit BrowserAnalytics(PreferenceStore& prefs, int limit = 500);
    void record(AnalyticsEvent event) override;
    // From the frame loop: once the settings file's answer has come, starts the upload it asks for.
    void pump();

private:
    // An earlier build kept events, not rows: they become rows of this visit, in their places.
    void convertOldEvents();
    void configure(const std::string& settingsText);

    std::string installId_;
    int64_t nextSequence_;
    int limit_;
    int settingsFetch_ = 0;  // the page's number of the settings fetch; 0 once answered
    bool warned_ = false;
};

}  // namespace bs::web
