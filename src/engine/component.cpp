/*
 * Keeps a component's enabled state and its named operations, and hands timed calls and routines
 * to the engine with the component itself as their owner.
 */
#include "platform/component.h"

#include "engine/scene_access.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace bs {

Engine& Component::engine() const { return object_->scene().engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Counted even when no handler runs below: the host looks again at components waiting to start
    // only after this number moves.
    ++SceneAccess::activityChanges(object_->scene());
    // On an unmade component or an inactive object only the flag changes.
    if (!created_ || !object_->activeInHierarchy()) return;
    if (on)
        onEnable();
    else
        onDisable();
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->alive() && object_->activeInHierarchy(); }

bool Component::callOperation(const std::string& name) {
    const auto it = operations_.find(name);
    if (it == operations_.end()) return false;
    // Copy: the operation may redefine operations or destroy this object.
    const auto fn = it->second;
    fn();
    return true;
}

// The negative interval means one shot; zero or more is queued again at each firing.
void Component::invoke(const std::string& name, float delay) { engine().scheduleInvoke(*this, name, delay, -1); }

void Component::invokeRepeating(const std::string& name, float delay, float interval) {
    engine().scheduleInvoke(*this, name, delay, interval);
}

void Component::cancelInvoke(const std::string& name) { engine().cancelInvoke(*this, name); }

void Component::cancelInvoke() { engine().cancelInvokes(*this); }

bool Component::isInvoking(const std::string& name) const { return engine().isInvoking(*this, name); }

void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

}  // namespace bs
