// Haptics in the browser: navigator.vibrate with the pulse's duration. A page cannot set an
// amplitude, so the patterns come as durations alone, which keeps their order of strength.
#pragma once

#include "platform/vibrator.h"

namespace bs::web {

class BrowserVibrator final : public Vibrator {
public:
    bool vibrate(const HapticPulse& pulse) override;
    bool hasAmplitudeControl() override { return false; }
};

}  // namespace bs::web
