// Haptics in the browser: navigator.vibrate with the pulse's duration. The page cannot set an
// amplitude, so each pattern keeps only its length, which keeps their order of strength.
#pragma once

#include "platform/haptics.h"

namespace bs::web {

class BrowserVibrator final : public Vibrator {
public:
    void vibrate(const HapticPulse& pulse) override;
};

}  // namespace bs::web
