// The device's vibrator, as the game reaches it: one-shot pulses of a duration and a strength. The
// patterns that play on it, and the player's switch, are the game's (presentation/haptics.h).
#pragma once

namespace bs {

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

}  // namespace bs
