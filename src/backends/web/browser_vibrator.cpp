#include "backends/web/browser_vibrator.h"

#include <emscripten/emscripten.h>

namespace {

// Browsers refuse (and warn about) vibration before the player has touched the page; such a
// request is dropped quietly, as on a phone without a vibrator.
EM_JS(void, bsVibrate, (int milliseconds), {
    if (typeof navigator.vibrate !== "function") return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

}  // namespace

namespace bs::web {

void BrowserVibrator::vibrate(const HapticPulse& pulse) {
    if (pulse.milliseconds > 0) bsVibrate(pulse.milliseconds);
}

}  // namespace bs::web
