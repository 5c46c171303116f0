// Haptic patterns on the vibrator the host provides; all obey the player's switch.
#include "platform/haptics.h"

#include "platform/engine.h"

namespace bs {

bool Haptics::hapticsOn = true;

namespace {
void play(Engine& engine, const char* operation, int ms, int amplitude) {
    if (!Haptics::hapticsOn) return;
    if (Vibrator* v = engine.services().find<Vibrator>()) v->vibrate({operation, ms, amplitude});
}
}  // namespace

void Haptics::Light(Engine& engine) { play(engine, "Light", 10, 20); }
void Haptics::Special_1(Engine& engine) { play(engine, "Special_1", 4, 5); }
void Haptics::Special_2(Engine& engine) { play(engine, "Special_2", 8, 10); }

}  // namespace bs
