// The engine as a backend drives it: launch, one frame, presses and keys, the draw list. Backends,
// tools and tests hold an EngineHost; game code sees only the Engine interface it implements
// (platform/engine.h), through its components.
//
// Frame order (step), the same list as in platform/engine.h:
//   1. advance time          2. main-thread queue       3. start new components
//   4. deliver input         5. per-frame updates       6. due invocations and step routines
//   7. tweens (progress, then completion and follow-ups) 8. a requested scene load
//   9. reclaim destroyed objects; the backend then draws (buildDrawList).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/update_list.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/ref.h"

namespace bs {

class EngineHost final : public Engine {
public:
    EngineHost();
    ~EngineHost() override;
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // --- the game-facing interface ---
    Scene& scene() override { return *scene_; }
    Resources& resources() override { return resources_; }
    PreferenceStore& prefs() override { return *prefs_; }
    Services& services() override { return services_; }
    Random& random() override { return random_; }
    Tweens& tweens() override { return tweens_; }
    const Input& input() const override { return input_; }
    void setTextEntryOpen(bool open) override { input_.setTextEntryOpen(open); }
    double preciseTime() const override { return time_; }
    float deltaTime() const override { return float(delta_); }
    uint64_t frame() const override { return frame_; }
    void setSceneBuilder(int index, SceneBuilder builder) override;
    void loadScene(int index) override;
    int sceneLoads() const override { return sceneLoads_; }
    int sceneIndex() const override { return sceneIndex_; }
    void post(std::function<void()> fn) override { queue_->push(std::move(fn)); }
    GameThread gameThread() override { return GameThread(queue_); }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    SceneObject* colliderAt(float x, float y) override;
    void scheduleInvoke(Component& c, const std::string& name, float delay, float interval) override;
    void cancelInvoke(const Component& c, const std::string& name) override;
    void cancelInvokes(const Component& c) override;
    bool isInvoking(const Component& c, const std::string& name) const override;
    void startRoutine(Component& c, Routine routine) override;
    void noteNewComponent(Component& c) override;
    uint64_t startOrderMark() const override { return nextNote_; }
    void noteAsOf(uint64_t mark) override;
    size_t pendingInvocations() const override { return invocations_.size(); }
    size_t runningRoutines() const override { return routines_.size(); }
    void setBackdropStill(bool still) override { backdropStill_ = still; }
    bool backdropStill() const override { return backdropStill_; }

    // --- what backends, tools and tests drive ---
    // The store outlives the engine; null means an in-memory store of the engine's own.
    void setPreferenceStore(PreferenceStore* store) { prefs_ = store ? store : &fallbackPrefs_; }
    // Builds scene `sceneIndex` (the game: 0) now; creation steps run, starts come with the first frame.
    void launch(int sceneIndex = 0);
    // While paused (a full-screen ad is displayed), frames run with no game time passing: nothing
    // timed moves on, while the main-thread queue, input and updates still run.
    void setGameTimePaused(bool paused) { gameTimePaused_ = paused; }
    bool gameTimePaused() const { return gameTimePaused_; }
    // One frame of `dt` seconds, in the order above.
    void step(float dt);
    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void setScreenInsets(const ScreenInsets& insets) { insets_ = insets; }
    ScreenInsets screenInsets() const override { return insets_; }
    // A press lands on the UI or the world and is the primary action "Fire1" going down.
    void pressPointer(float x, float y) {
        presses_.push_back({x, y});
        input_.movePointer(x, y);
        input_.releaseKey("Fire1");  // a tap without a reported release (headless) still counts anew
        input_.pressKey("Fire1");
    }
    void releasePointer(float x, float y) {
        input_.movePointer(x, y);
        input_.releaseKey("Fire1");
    }
    void movePointer(float x, float y) { input_.movePointer(x, y); }
    void pressKey(const std::string& key) { input_.pressKey(key); }
    void releaseKey(const std::string& key) { input_.releaseKey(key); }
    void buildDrawList(DrawList& out);
    // The component a press at (x, y) would reach in the world (after the UI), or null.
    Component* pressTargetAt(float x, float y);

    // --- how often the picture needs drawing (frame_needs.cpp) ---
    // Whether anything besides the water backdrop and the UI shine moves over the next
    // `horizonSeconds` of game time: a running tween or step routine waking, an invocation due,
    // particles in the air, a full-screen ad counting down, or a component animating by itself
    // (Component::animating: the game's lifted ball, a shake, a count-up).
    bool animating(double horizonSeconds) const;
    // Game seconds until the next invocation is due or routine wakes; infinity when none (or game
    // time is paused, when no amount of waiting brings one).
    double secondsUntilDue() const;
    // Callbacks from other threads are waiting for the next step.
    bool postsWaiting() const { return !queue_->empty(); }
    // Called from the posting thread whenever a callback is posted: a host asleep between frames
    // wakes for it. Must be safe on any thread.
    void setPostWakeHook(std::function<void()> wake) { queue_->setOnPush(std::move(wake)); }

private:
    struct Invocation {
        Ref<Component> target;
        std::string name;
        double due;
        float interval;  // < 0: once
        uint64_t order;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine routine;
    };
    struct Press {
        float x, y;
    };

    void runMainThreadQueue();
    void startNewComponents();
    void deliverInput();
    void runUpdates();
    void runInvocations();
    void runRoutines();
    void performSceneLoad();
    bool deliverPress(const Press& p);

    // Services first: the scene's components may hold on to them until the scene is gone.
    Services services_;
    std::unique_ptr<Scene> scene_;
    Resources resources_;
    MemoryPreferenceStore fallbackPrefs_;
    PreferenceStore* prefs_ = &fallbackPrefs_;
    Random random_;
    Tweens tweens_;
    Input input_;
    std::vector<SceneBuilder> builders_;
    double time_ = 0;
    double delta_ = 0;
    uint64_t frame_ = 0;
    int width_ = 1080, height_ = 1920;
    bool gameTimePaused_ = false;
    bool backdropStill_ = false;
    int pendingLoad_ = -1;
    ScreenInsets insets_;
    int sceneIndex_ = 0;
    int sceneLoads_ = 0;
    std::vector<Invocation> invocations_;
    uint64_t invocationOrder_ = 0;
    std::vector<RunningRoutine> routines_;
    std::vector<Press> presses_;
    // Components wait to start in the order they were noted (content built late in the order of
    // its place: noteAsOf), both lists sorted by it and every waiting one before every pending one.
    struct ToStart {
        Ref<Component> ref;
        uint64_t order = 0;
    };
    static constexpr uint64_t kLateNotes = 1 << 16;  // room for late notes between two others
    std::vector<ToStart> pendingStart_;
    std::vector<ToStart> waitingStart_;  // looked at again when the scene's activity changes
    uint64_t nextNote_ = 1;
    uint64_t lateMark_ = 0, lateNotes_ = 0;
    uint64_t waitingCheckedAt_ = ~uint64_t(0);
    UpdateList updaters_{UpdateList::Hook::Update};  // the components with a per-frame step
    UpdateList overlays_{UpdateList::Hook::Gui};       // ...and those with an immediate-mode interface
    std::shared_ptr<GameThreadQueue> queue_ = std::make_shared<GameThreadQueue>();
};

}  // namespace bs
