// Haptic patterns on whatever vibrator the backend plugs in; all obey the global switch.
#include "platform/haptics.h"

namespace bs {

bool Haptics::hapticsOn = true;

namespace {
Vibrator* g_vibrator = nullptr;
void (*g_recorder)(const std::string&) = nullptr;

void play(const char* operation, int ms, int amplitude) {
    if (!Haptics::hapticsOn) return;
    if (g_recorder) g_recorder(operation);
    if (g_vibrator) g_vibrator->vibrate(ms, amplitude);
}
}  // namespace

void Haptics::Light() { play("Light", 10, 20); }
void Haptics::Special_1() { play("Special_1", 4, 5); }
void Haptics::Special_2() { play("Special_2", 8, 10); }
void Haptics::setVibrator(Vibrator* vibrator) { g_vibrator = vibrator; }
void Haptics::setRecorder(void (*record)(const std::string&)) { g_recorder = record; }

}  // namespace bs
