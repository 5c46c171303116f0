// The first-run routine: the saved progress of a new installation, and the vibration switch of
// every run.
#include "platform/log.h"
#include "platform/preference_store.h"
#include "presentation/haptics.h"
#include "progress/preference_keys.h"
#include "progress/saved_values.h"
#include "services/app_constants.h"

namespace bs {

void AppConstants::isFirstRun(PreferenceStore& prefs) {
    using namespace prefkeys;
    if (!prefs.has(kInstalled)) {
        // All or nothing: a run killed halfway must not leave "installed" without the values it marks.
        prefs.beginBatch();
        prefs.write(kTutorialDone, 0);
        prefs.write(kHasRated, 0);
        prefs.write(kLevel, 0);
        prefs.write(kUserCoin, 10);
        prefs.write(kRewardedPercentTotal, 0);
        prefs.write(kInstalled, 1);
        prefs.write(kVibration, 1);
        prefs.write(kBallTheme, 0);
        prefs.write(kBucketTheme, 0);
        for (int i = 0; i < 12; ++i) {
            prefs.write(ballUnlockKey(i), 0);
            prefs.write(bucketUnlockKey(i), 0);
        }
        prefs.write(bucketUnlockKey(0), 1);
        prefs.write(ballUnlockKey(0), 1);
        prefs.commitBatch();
        log().info("first install done !!");
    }
    reportOutOfRangeValues(prefs);
    Haptics::hapticsOn = savedValue(prefs, kVibration, 1) == 1;
}

}  // namespace bs
