// The engine side of the scene model: what a frame loop needs of scenes, objects and components
// beyond what game code may touch (creation passes, start flags, reclaiming destroyed objects).
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs {

struct SceneAccess {
    static std::vector<std::unique_ptr<SceneObject>>& objects(Scene& s) { return s.objects_; }
    static const std::vector<std::unique_ptr<Component>>& components(const SceneObject& o) { return o.components_; }

    // Builds objects with `build`, then runs the creation step of everything it made.
    template <class Build>
    static void buildThenCreate(Scene& s, Build&& build) {
        const size_t first = s.objects_.size();
        ++s.buildDepth_;
        build(s);
        --s.buildDepth_;
        s.runCreation(first);
    }
    // Each started, enabled component of every live, active object, in scene order, until `visit`
    // returns false. Objects and components made meanwhile are met later in the same walk; an object
    // destroyed by one of its own components is left at once.
    template <class Visit>
    static void forEachLiveComponent(Scene& s, Visit&& visit) {
        for (size_t i = 0; i < s.objects_.size(); ++i) {
            SceneObject* o = s.objects_[i].get();
            if (!o->alive() || !o->activeInHierarchy()) continue;
            const auto& components = o->components_;
            for (size_t k = 0; k < components.size(); ++k) {
                Component* c = components[k].get();
                if (c->started() && c->enabled() && !visit(*c)) return;
                if (!o->alive()) break;
            }
        }
    }
    static uint64_t structureChanges(const Scene& s) { return s.structureChanges_; }
    static uint64_t activityCount(const Scene& s) { return s.activityChanges_; }
    static bool lacksUpdate(const Component& c) { return c.noUpdate_; }
    static bool lacksGui(const Component& c) { return c.noGui_; }
    static void unloadAllExceptSurvivors(Scene& s) { s.unloadAllExceptSurvivors(); }
    static void collectDead(Scene& s) { s.collectDead(); }

    static uint64_t& activityChanges(Scene& s) { return s.activityChanges_; }
    static bool created(const Component& c) { return c.created_; }
    static bool started(const Component& c) { return c.started_; }
    static void markStarted(Component& c) { c.started_ = true; }
    static bool enabledFlag(const Component& c) { return c.enabled_; }
};

}  // namespace bs
