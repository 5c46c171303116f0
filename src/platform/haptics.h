// Short vibrations for the main events of play, obeying the player's vibration switch.
#pragma once

namespace bs {

class Engine;

// One one-shot vibration: the pattern that asked for it, its duration (ms) and amplitude (1..255).
struct HapticPulse {
    const char* operation;
    int milliseconds;
    int amplitude;
};

// The device's vibrator, a service the host provides (none: the patterns do nothing).
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(const HapticPulse& pulse) = 0;
};

class Haptics {
public:
    // Each plays on the vibrator of `engine`, unless the switch is off.
    static void Light(Engine& engine);      // 10 ms, amplitude 20
    static void Special_1(Engine& engine);  // 4 ms, amplitude 5
    static void Special_2(Engine& engine);  // 8 ms, amplitude 10

    // The player's switch: one for the whole run, outliving every scene reload; not stored here.
    static bool hapticsOn;
};

}  // namespace bs
