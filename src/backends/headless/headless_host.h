// Headless backend: a fixed-step clock, scripted input, an in-memory store, recorded haptics and
// analytics. Tests, tools and the simulator run the real game through it.
//
// Implements: [x] clock (fixed frame time, default 60 per second)  [x] the latest frame's draw list,
// built when asked for (nothing is shown, and a frame nobody reads costs no draw list)
// [x] pointer presses and keys from a script  [x] preference store (in memory unless one is supplied)  [x] vibrator (records
// every pulse)  [x] analytics sink (records every event)  [x] ad network (scripted: fills only when
// told)  [x] remote configuration (scripted outcomes)  [x] open URL (records every address)
// [ ] pixels: the draw list is built but nothing draws it (the pixel tests use the desktop window)
// [ ] a wall clock: game time moves only by whole frames
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/services/script_services.h"
#include "engine/engine_host.h"
#include "platform/analytics.h"
#include "platform/open_url.h"
#include "platform/vibrator.h"

namespace bs {

class RecordingVibrator final : public Vibrator {
public:
    // Every pulse asked for is recorded, also one the device is set to refuse.
    bool vibrate(const HapticPulse& pulse) override {
        pulses.push_back(pulse);
        return !refusesOneShots || pulse.amplitude == HapticPulse::kNoAmplitude;
    }
    bool hasAmplitudeControl() override {
        ++amplitudeQueries;
        return amplitudeControl;
    }
    std::vector<HapticPulse> pulses;
    // A device to play: one that takes durations only, or one whose one-shot effects fail.
    bool amplitudeControl = true;
    bool refusesOneShots = false;
    int amplitudeQueries = 0;
};

class HeadlessHost {
public:
    // `remote`: the remote configuration's script, when it should outlive this host (a restart).
    explicit HeadlessHost(int fps = 60, PreferenceStore* store = nullptr,
                          std::shared_ptr<services::RemoteScript> remote = nullptr);

    ~HeadlessHost();

    EngineHost& engine() { return *engine_; }
    float frameTime() const { return frameTime_; }

    void frames(int count);
    // The draw list of the latest frame, built on the first call after it.
    const DrawList& drawList() const;
    // Runs frames until `seconds` more of game time have passed (rounded to whole frames).
    void advance(float seconds);
    void tapAt(float x, float y);
    // Key goes down this frame and up the next.
    void key(const std::string& name);

    // Haptic operations that played since the last call, by name.
    std::vector<std::string> takeHaptics();
    // The same, whole: operation, duration and amplitude (shares the cursor of takeHaptics).
    std::vector<HapticPulse> takePulses();
    RecordingVibrator& vibrator() { return *vibrator_; }
    AnalyticsRecorder& analytics() { return *analytics_; }
    services::ScriptedAdNetwork& ads() { return *scripted_.ads; }
    services::ScriptedRemoteConfig& remote() { return *scripted_.remote; }
    RecordingUrlOpener& urls() { return *scripted_.urls; }

private:
    std::shared_ptr<RecordingVibrator> vibrator_ = std::make_shared<RecordingVibrator>();
    std::shared_ptr<AnalyticsRecorder> analytics_ = std::make_shared<AnalyticsRecorder>();
    MemoryPreferenceStore memoryStore_;
    std::unique_ptr<EngineHost> engine_;  // after what it uses, so it goes first
    services::ScriptedServices scripted_;
    mutable DrawList drawList_;
    mutable bool drawListStale_ = false;  // frames ran since drawList_ was built
    float frameTime_;
    size_t hapticsTaken_ = 0;
};

}  // namespace bs
