// The real game on the headless backend for the autoplay and monkey drivers: launches and restarts
// of the application, frame by frame with a check after each, and the player's two ways in: taps on
// the screen (at a bucket, at any point) and presses of the UI buttons visible at the time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_host.h"
#include "platform/preference_store.h"

namespace bs {
class Bucket;
class Button;
class GameManager;
class LevelManager;
}  // namespace bs

namespace bs::sim {

struct AutoplayHostOptions {
    std::string levelsDir;  // empty: the game's own levels
    uint64_t seed = 1;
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

private:
    AutoplayHostOptions options_;
    PreferenceStore& store_;
    std::unique_ptr<HeadlessHost> host_;
    uint64_t framesRun_ = 0;
};

// The level records of a folder, read once per process and handed to every run, so a restart costs
// a scene build and not a parse of every container.
void provideLevels(EngineHost& engine, const std::string& levelsDir);

}  // namespace bs::sim
