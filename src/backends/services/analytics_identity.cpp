#include "backends/services/analytics_identity.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace bs::services {

AnalyticsIdentity analyticsIdentity(PreferenceStore& store) {
    store.beginBatch();
    bool whole = true;
    for (const char* key : kInstallIdKeys) whole = whole && store.has(key);
    if (!whole) {
        std::random_device random;
        for (const char* key : kInstallIdKeys) store.write(key, int32_t(random()));
    }
    uint32_t words[4];
    for (int i = 0; i < 4; ++i) words[i] = uint32_t(store.read(kInstallIdKeys[i], 0));
    // Runs count from 1; a value that went negative (an edited store) starts over at 1, which is safe
    // only with a new install id, so the id is made anew too.
    int32_t runs = store.read(kAnalyticsRunsKey, 0);
    if (runs < 0 || runs == INT32_MAX) {
        std::random_device random;
        for (int i = 0; i < 4; ++i) store.write(kInstallIdKeys[i], int32_t(words[i] = random()));
        runs = 0;
    }
    ++runs;
    store.write(kAnalyticsRunsKey, runs);
    store.commitBatch();

    char id[40];
    std::snprintf(id, sizeof id, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xffff,
                  words[2] >> 16, words[2] & 0xffff, words[3]);
    return {id, (int64_t(runs) << 32) + 1};
}

}  // namespace bs::services
