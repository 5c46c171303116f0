// Short vibrations for the main events of play, obeying the player's vibration switch.
#pragma once

#include <string>

namespace bs {

// The device's vibrator: one one-shot vibration of a duration (ms) and amplitude (1..255).
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(int milliseconds, int amplitude) = 0;
};

class Haptics {
public:
    static void Light();      // 10 ms, amplitude 20
    static void Special_1();  // 4 ms, amplitude 5
    static void Special_2();  // 8 ms, amplitude 10

    // Process-wide on/off flag; not stored by the facility itself.
    static bool hapticsOn;

    // Backends plug in the device; none means the operations do nothing.
    static void setVibrator(Vibrator* vibrator);
    // Every pattern that played (after the flag check), by operation name, for tests and the simulator.
    static void setRecorder(void (*record)(const std::string& operation));
};

}  // namespace bs
