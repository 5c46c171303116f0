// Haptic patterns on the vibrator the host provides; all obey the player's switch.
#include "presentation/haptics.h"

#include "platform/engine.h"

namespace bs {

bool Haptics::hapticsOn = true;

namespace {
void play(Engine& engine, const char* operation, int ms, int amplitude) {
    if (!Haptics::hapticsOn) return;
    Vibrator* v = engine.services().find<Vibrator>();
    if (!v) return;
    // A device without strength control, or one that refuses the one-shot effect, still gets the
    // vibration's length: a weaker-than-meant buzz beats none.
    if (v->amplitudeSupported() && v->vibrate({operation, ms, amplitude})) return;
    v->vibrate({operation, ms, HapticPulse::kNoAmplitude});
}
}  // namespace

void Haptics::Light(Engine& engine) { play(engine, "Light", 10, 20); }
void Haptics::Special_1(Engine& engine) { play(engine, "Special_1", 4, 5); }
void Haptics::Special_2(Engine& engine) { play(engine, "Special_2", 8, 10); }

}  // namespace bs
