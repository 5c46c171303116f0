#include "backends/web/browser_vibrator.h"

#include <emscripten/emscripten.h>

namespace {

// Browsers refuse (and warn about) vibration before the player has touched the page; such a
// request is dropped quietly, as on a phone without a vibrator. 1 when the browser took it.
EM_JS(int, bsVibrate, (int milliseconds), {
    if (typeof navigator.vibrate !== "function") return 0;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
    try {
        return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace bs::web {

bool BrowserVibrator::vibrate(const HapticPulse& pulse) {
    return pulse.milliseconds > 0 && bsVibrate(pulse.milliseconds) != 0;
}

}  // namespace bs::web
