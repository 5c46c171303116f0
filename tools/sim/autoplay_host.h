// The real game on the headless backend for the autoplay and monkey drivers: launches and restarts
// of the application, frame by frame with a check after each, and the player's two ways in: taps on
// the screen (at a bucket, at any point) and presses of the UI buttons visible at the time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_host.h"
#include "platform/preference_store.h"

namespace bs {
class Bucket;
class Button;
class GameManager;
class LevelManager;
struct LevelContainers;
}  // namespace bs

namespace bs::sim {

// How the headless ad network answers the game's ad loads in a driver's run: never (a load waits
// for good), always (it fills at the next frame), at random (fills or fails at the next frame, half
// and half, seeded), or one of those three chosen by the run's seed (seed % 3: never, always, random).
enum class AdFill { Never, Always, Random, PerSeed };
bool parseAdFill(const std::string& text, AdFill& out);
const char* adFillName(AdFill fill);
// PerSeed made concrete for `seed`; the others as they are.
AdFill adFillFor(AdFill fill, uint64_t seed);

struct AutoplayHostOptions {
    std::string levelsDir;  // empty: the game's own levels
    uint64_t seed = 1;
    AdFill adFill = AdFill::Never;
    int fps = 60;
    int width = 1080, height = 1920;
};

// A button a player could press now: visible, enabled, on screen.
struct VisibleButton {
    Button* button = nullptr;
    std::string name;       // its object's name
    float x = 0, y = 0;     // centre, screen pixels
    std::vector<std::string> operations;  // what its actions run
};

class AutoplayHost {
public:
    AutoplayHost(AutoplayHostOptions options, PreferenceStore& store);
    ~AutoplayHost();

    // A new run of the application: process-wide state fresh, a new engine, scene 0; the store stays.
    void launch();
    bool running() const { return host_ != nullptr; }
    EngineHost& engine() { return host_->engine(); }
    HeadlessHost& host() { return *host_; }
    PreferenceStore& store() { return store_; }
    // Every later launch records its analytics events here (the real upload path) instead of in the
    // headless host's recorder.
    void setAnalytics(std::shared_ptr<AnalyticsSink> sink) { analytics_ = std::move(sink); }
    float frameTime() const { return 1.0f / float(options_.fps); }

    GameManager* controller();
    LevelManager* level();

    // One frame, then the check (when set). Every frame the drivers run goes through here.
    void frame();
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    std::function<void()> afterFrame;
    uint64_t framesRun() const { return framesRun_; }

    // A press at the bucket's tube through the real input path, then one frame. False when no point of
    // the screen reaches it.
    bool tapBucket(Bucket& bucket);
    void tapAt(float x, float y);
    void pressKey(const std::string& key);
    void press(const VisibleButton& button);

    std::vector<VisibleButton> visibleButtons();
    // The visible button of that object name, if there is one.
    std::optional<VisibleButton> visibleButton(const std::string& name);

    // The ads: what is on the full screen now, the player's press on its close button (false when
    // none is offered), and the network, for the driver's part as the ad's viewer.
    AdScreen::FullScreen fullScreenAd();
    bool closeFullScreenAd();
    services::ScriptedAdNetwork& ads() { return host_->ads(); }

private:
    AutoplayHostOptions options_;
    PreferenceStore& store_;
    std::unique_ptr<HeadlessHost> host_;
    std::shared_ptr<AnalyticsSink> analytics_;
    uint64_t framesRun_ = 0;
    uint64_t launches_ = 0;
};

// The level records of a folder, read once per process and handed to every run, so a restart costs
// a scene build and not a parse of every container.
const LevelContainers& levelsFrom(const std::string& levelsDir);

}  // namespace bs::sim
