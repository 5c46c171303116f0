/*
 * Grants the surprise once on start: the ids of the locked bucket themes are collected, one is
 * drawn and stored as unlocked and in use, and then its picture is shown.
 */
#include "progress/suprise_controller.h"

#include <cstdint>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "progress/coin_balance.h"
#include "progress/preference_keys.h"

namespace bs {

void SupriseController::onStart() {
    PreferenceStore& prefs = engine().prefs();
    std::vector<int32_t> candidates;
    // Theme 0 is not looked at, so it can't be drawn and doesn't hold back the coins when ids 1 to
    // 11 are unlocked.
    for (int32_t i = 1; i <= 11; ++i)
        if (prefs.read(prefkeys::bucketUnlockKey(i), 0) == 0) candidates.push_back(i);
    if (candidates.empty()) {
        creditCoins(prefs, kFallbackCoins);
        if (SceneObject* o = seq_2_container.get()) o->setActive(true);
        return;
    }
    const int32_t id = candidates[size_t(engine().random().range(0, int32_t(candidates.size())))];
    prefs.write(prefkeys::bucketUnlockKey(id), 1);
    prefs.write(prefkeys::kBucketTheme, id);
    if (size_t(id) < buckets.size())
        if (SceneObject* picture = buckets[size_t(id)].get()) picture->setActive(true);
    if (SceneObject* o = seq_1_container.get()) o->setActive(true);
}

}  // namespace bs
