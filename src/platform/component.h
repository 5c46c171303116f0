// Base of every game component: life-cycle callbacks, named operations, delayed and repeated calls.
#pragma once

#include <coroutine>
#include <functional>
#include <map>
#include <string>

namespace bs {

class Engine;
class SceneObject;
class Gui;
class Routine;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Life cycle. Creation runs when the object is made (for a whole scene: every creation before any
    // start); start runs once, on the first frame the component is enabled on an active object.
    virtual void onCreate() {}
    virtual void onStart() {}
    // A component without a per-frame step (or an immediate-mode interface) of its own is called
    // once and then left out of the frames: the engine walks only the components that have one.
    virtual void onUpdate() { noUpdate_ = true; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Immediate-mode interface: called to draw whenever a frame's draw list is built (a host may
    // build none for frames nobody sees, so no state may move on here), and once per press to hit-test.
    virtual void onGui(Gui& gui) { noGui_ = true; }
    // A press on this object's collider (or a child's, if the child does not take it). True = taken.
    virtual bool onPointerPress() { return false; }

    // A short type name for dumps and logs.
    virtual const char* kindName() const { return "Component"; }
    // True while this component moves the picture by itself, frame by frame, rather than through
    // tweens, invocations or routines (a shake, a count-up, a held ball): the host then draws every
    // frame. Slow ambient effects (the UI shine, a button's pulse) leave it false and are drawn at
    // an idle board's 30 frames a second. Only asked of started components enabled on an active object.
    virtual bool animating() const { return false; }

    SceneObject& object() const { return *object_; }
    // The engine that runs this component's scene.
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Named public operations: UI buttons, delayed calls and the headless driver use these names.
    bool hasOperation(const std::string& name) const { return operations_.count(name) != 0; }
    bool callOperation(const std::string& name);
    const std::map<std::string, std::function<void()>>& operations() const { return operations_; }

    // After `delay` seconds, run operation `name`.
    void invoke(const std::string& name, float delay);
    // First after `delay` seconds, then every `interval` seconds.
    void invokeRepeating(const std::string& name, float delay, float interval);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    // Step routines: coroutines that wait game time; they end with the object.
    void startRoutine(Routine routine);

protected:
    void defineOperation(const std::string& name, std::function<void()> fn) { operations_[name] = std::move(fn); }

private:
    friend class SceneObject;
    friend class Scene;
    friend struct SceneAccess;  // the engine-side door (engine/scene_access.h)
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool noUpdate_ = false;  // the base onUpdate ran: nothing to do per frame
    bool noGui_ = false;     // the base onGui ran: nothing to draw
    std::map<std::string, std::function<void()>> operations_;
};

}  // namespace bs
