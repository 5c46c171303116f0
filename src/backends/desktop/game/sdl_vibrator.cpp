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

bool SdlVibrator::vibrate(const HapticPulse& pulse) {
    // No pad: nothing to feel, and nothing to retry either.
    if (!haptic_) return true;
    const int amplitude = pulse.amplitude;
    // The phone scale is 1..255; rumble strength is 0..1. A pulse without amplitude takes a middle one.
    const float strength = amplitude == HapticPulse::kNoAmplitude
                               ? 0.5f
                               : float(amplitude < 1 ? 1 : amplitude > 255 ? 255 : amplitude) / 255.0f;
    return SDL_HapticRumblePlay(haptic_, strength, Uint32(pulse.milliseconds)) == 0;
}

}  // namespace bs::desktop
