// Short vibrations for the main events of play, obeying the player's vibration switch.
#pragma once

namespace bs {

class Engine;

// One one-shot vibration: the pattern that asked for it, its duration (ms) and amplitude (1..255,
// or kNoAmplitude: the duration alone, at the device's own strength).
struct HapticPulse {
    static constexpr int kNoAmplitude = -1;
    const char* operation;
    int milliseconds;
    int amplitude;
};

// The device's vibrator, a service the host provides (none: the patterns do nothing).
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Plays one pulse; false when the device could not make the one-shot effect.
    virtual bool vibrate(const HapticPulse& pulse) = 0;
    // Whether the device can set a strength at all (older phones only take a duration).
    virtual bool hasAmplitudeControl() { return true; }

    // The answer of hasAmplitudeControl, asked once and kept for this vibrator's life.
    bool amplitudeSupported() {
        if (!asked_) {
            supported_ = hasAmplitudeControl();
            asked_ = true;
        }
        return supported_;
    }

private:
    bool asked_ = false;
    bool supported_ = true;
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
