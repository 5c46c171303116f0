// The engine as the game sees it: scene, clock, random numbers, tweens, input, saved preferences,
// resources, services, scene reloads and a queue for callbacks that other threads hand to the game
// thread. A component reaches its engine through its own object and scene (Component::engine()).
// What a backend drives (launch, one frame, presses, the draw list) is the host side, in engine/.
//
// Frame order (one step):
//   1. advance time          2. main-thread queue       3. start new components
//   4. deliver input         5. per-frame updates       6. due invocations and step routines
//   7. tweens (progress, then completion and follow-ups) 8. a requested scene load
//   9. reclaim destroyed objects; the backend then draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/game_thread.h"
#include "platform/input.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace bs {

class Component;

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    virtual ~Engine() = default;

    virtual Scene& scene() = 0;
    virtual Resources& resources() = 0;
    virtual PreferenceStore& prefs() = 0;
    virtual Services& services() = 0;
    virtual Random& random() = 0;
    virtual Tweens& tweens() = 0;
    virtual const Input& input() const = 0;
    // A text entry that takes the keyboard says so while it is open (Input::textEntryOpen).
    virtual void setTextEntryOpen(bool open) = 0;

    // Game time in seconds since launch, and the length of the current frame.
    virtual double preciseTime() const = 0;
    float time() const { return float(preciseTime()); }
    virtual float deltaTime() const = 0;
    virtual uint64_t frame() const = 0;

    // The content registers how scene `index` is built; loadScene rebuilds it at the end of this frame.
    virtual void setSceneBuilder(int index, SceneBuilder builder) = 0;
    virtual void loadScene(int index) = 0;
    virtual int sceneLoads() const = 0;
    virtual int sceneIndex() const = 0;

    // Thread-safe: run `fn` on the game thread at the start of the next frame.
    virtual void post(std::function<void()> fn) = 0;
    // The same queue for callbacks that may come after this engine has ended (outside services keep
    // them as long as they like): those are then dropped.
    virtual GameThread gameThread() = 0;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Screen pixels along each edge that the device covers (a phone's status bar, notch, home
    // indicator): the UI lays out inside them, the 3D scene runs under them. None by default.
    struct ScreenInsets {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const ScreenInsets&) const = default;
    };
    virtual ScreenInsets screenInsets() const { return {}; }
    // The object whose collider a press at (x, y) in screen pixels would hit first, or null.
    virtual SceneObject* colliderAt(float x, float y) = 0;

    // Calls and routines scheduled for a component; Component::invoke and friends use these.
    virtual void scheduleInvoke(Component& c, const std::string& name, float delay, float interval) = 0;
    virtual void cancelInvoke(const Component& c, const std::string& name) = 0;
    virtual void cancelInvokes(const Component& c) = 0;
    virtual bool isInvoking(const Component& c, const std::string& name) const = 0;
    virtual void startRoutine(Component& c, Routine routine) = 0;
    // A component was added: it starts on the next frame it is enabled on an active object.
    virtual void noteNewComponent(Component& c) = 0;
    // Content built later than its place in the scene (Scene::buildWhenShown) starts in that place:
    // the mark taken where it would have been made, then components noted while it is set count
    // as noted at the mark. 0 ends it.
    virtual uint64_t startOrderMark() const = 0;
    virtual void noteAsOf(uint64_t mark) = 0;
    virtual size_t pendingInvocations() const = 0;
    virtual size_t runningRoutines() const = 0;

    // On an idle board only the water backdrop and the UI shine move, and the host draws them at a
    // reduced rate. A still backdrop (reduced effects) leaves nothing to draw at all while idle.
    virtual void setBackdropStill(bool still) = 0;
    virtual bool backdropStill() const = 0;
};

}  // namespace bs
