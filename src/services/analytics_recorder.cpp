/*
 * Holds the one recorder of the process, built on first use.
 */
#include "services/analytics_recorder.h"

namespace bs {

AnalyticsRecorder& analytics() {
    static AnalyticsRecorder recorder;
    return recorder;
}

}  // namespace bs
