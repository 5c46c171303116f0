// A record of the analytics events the queue was given and of those it stored, for the crash tests:
// with BALLSORT_EVENT_JOURNAL naming a file, a line "open" starts each run; each event handed to the
// queue is noted ("record NAME PARAMS") and again once the commit that stored it has returned
// ("stored ID NAME PARAMS", ID being its row), one line per note, straight to the file (no
// buffering of ours). So a SIGKILL at any moment leaves the journal saying which events the queue
// called safe; the test then opens the queue and compares (tools/soak/check_journal.py --events).
#pragma once

#include "backends/native/analytics_queue.h"

namespace bs::services {

// Sets the queue's notes to go to the journal when the variable names one that can be opened.
void journalEventsIfAsked(AnalyticsQueueOptions& options);

}  // namespace bs::services
