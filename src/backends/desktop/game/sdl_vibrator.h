// Haptics on the desktop: a rumble on the first haptic device SDL finds (a game pad), else nothing.
#pragma once

#include "platform/vibrator.h"

struct _SDL_Haptic;

namespace bs::desktop {

class SdlVibrator final : public Vibrator {
public:
    SdlVibrator();
    ~SdlVibrator() override;
    bool vibrate(const HapticPulse& pulse) override;
    bool hasDevice() const { return haptic_ != nullptr; }

private:
    _SDL_Haptic* haptic_ = nullptr;
};

}  // namespace bs::desktop
