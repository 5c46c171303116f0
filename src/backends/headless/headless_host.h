// Headless backend: a fixed-step clock, scripted input, an in-memory store and recorded haptics.
// Tests, tools and the simulator run the real game through it.
//
// Implements: clock (fixed frame time, default 60 per second), pointer presses and keys from a
// script, preference store (in memory unless one is supplied), vibrator (records every request).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/haptics.h"

namespace bs {

class RecordingVibrator final : public Vibrator {
public:
    struct Request {
        int milliseconds;
        int amplitude;
    };
    void vibrate(int milliseconds, int amplitude) override { requests.push_back({milliseconds, amplitude}); }
    std::vector<Request> requests;
};

class HeadlessHost {
public:
    explicit HeadlessHost(int fps = 60, PreferenceStore* store = nullptr);
    ~HeadlessHost();

    Engine& engine() { return *engine_; }
    float frameTime() const { return frameTime_; }

    void frames(int count);
    // Runs frames until `seconds` more of game time have passed (rounded to whole frames).
    void advance(float seconds);
    void tapAt(float x, float y);
    // Key goes down this frame and up the next.
    void key(const std::string& name);

    // Haptic operations that played since the last call, by name.
    std::vector<std::string> takeHaptics();
    RecordingVibrator& vibrator() { return vibrator_; }

private:
    std::unique_ptr<Engine> engine_;
    MemoryPreferenceStore memoryStore_;
    RecordingVibrator vibrator_;
    float frameTime_;
};

}  // namespace bs
