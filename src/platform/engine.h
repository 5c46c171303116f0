// The engine as the game sees it: scene, clock, random numbers, tweens, input, saved preferences,
// scene reloads and a queue for callbacks that other threads hand to the game thread.
//
// Frame order (Engine::step):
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

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace bs {

class Component;

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the most recently constructed one still alive).
    static Engine& current();
    static bool hasCurrent();

    // --- what game code uses ---
    Scene& scene() { return *scene_; }
    Resources& resources() { return resources_; }
    PreferenceStore& prefs() { return *prefs_; }
    Random& random() { return random_; }
    Tweens& tweens() { return tweens_; }
    const Input& input() const { return input_; }
    float time() const { return float(time_); }
    double preciseTime() const { return time_; }
    float deltaTime() const { return float(delta_); }
    uint64_t frame() const { return frame_; }
    // Reload scene `index` at the end of this frame.
    void loadScene(int index);
    int sceneLoads() const { return sceneLoads_; }
    int sceneIndex() const { return sceneIndex_; }
    // Thread-safe: run `fn` on the game thread at the start of the next frame.
    void post(std::function<void()> fn);

    // --- what backends and tests use ---
    void setPreferenceStore(PreferenceStore* store) { prefs_ = store ? store : &fallbackPrefs_; }
    void setSceneBuilder(int index, SceneBuilder builder);
    // Builds scene 0 now (creation steps run; starts come with the first frame).
    void launch();
    void step(float dt);
    void setScreenSize(int width, int height) { width_ = width; height_ = height; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void pressPointer(float x, float y) { presses_.push_back({x, y}); }
    void pressKey(const std::string& key) { input_.pressKey(key); }
    void releaseKey(const std::string& key) { input_.releaseKey(key); }
    void buildDrawList(DrawList& out);
    // Where a press lands: the UI button or the collider's object it would reach, or null.
    SceneObject* colliderAt(float x, float y);
    Component* pressTargetAt(float x, float y);

    // --- used by Component ---
    void scheduleInvoke(Component& c, const std::string& name, float delay, float interval);
    void cancelInvoke(const Component& c, const std::string& name);
    void cancelInvokes(const Component& c);
    bool isInvoking(const Component& c, const std::string& name) const;
    void startRoutine(Component& c, Routine routine);
    void noteNewComponent(Component& c);
    size_t pendingInvocations() const { return invocations_.size(); }
    size_t runningRoutines() const { return routines_.size(); }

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

    void startNewComponents();
    void deliverInput();
    void runUpdates();
    void runInvocations();
    void runRoutines();
    void performSceneLoad();
    bool deliverPress(const Press& p);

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
    int pendingLoad_ = -1;
    int sceneIndex_ = 0;
    int sceneLoads_ = 0;
    std::vector<Invocation> invocations_;
    uint64_t invocationOrder_ = 0;
    std::vector<RunningRoutine> routines_;
    std::vector<Press> presses_;
    std::vector<Ref<Component>> pendingStart_;
    std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;
    Engine* previous_ = nullptr;
};

inline Engine& engine() { return Engine::current(); }

}  // namespace bs
