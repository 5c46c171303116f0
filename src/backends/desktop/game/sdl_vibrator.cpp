#include "backends/desktop/game/sdl_vibrator.h"

#include <SDL.h>

namespace bs::desktop {

SdlVibrator::SdlVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    if (SDL_NumHaptics() < 1) return;
    haptic_ = SDL_HapticOpen(0);
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

SdlVibrator::~SdlVibrator() {
    if (haptic_) SDL_HapticClose(haptic_);
}

void SdlVibrator::vibrate(const HapticPulse& pulse) {
    if (!haptic_) return;
    const int amplitude = pulse.amplitude;
    // The phone scale is 1..255; rumble strength is 0..1.
    const float strength = float(amplitude < 1 ? 1 : amplitude > 255 ? 255 : amplitude) / 255.0f;
    SDL_HapticRumblePlay(haptic_, strength, Uint32(pulse.milliseconds));
}

}  // namespace bs::desktop
