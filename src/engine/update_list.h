// The components with a per-frame step (or with an immediate-mode interface), in scene order: what
// the frame's update phase (or the draw list's overlay pass) walks. A scene holds hundreds of
// objects (hidden screens, UI, the board) of which a few dozen components have a step and fewer an
// interface; walking only those keeps the frame from reading the whole scene's memory each time.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/scene_access.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs {

class UpdateList {
public:
    enum class Hook { Update, Gui };  // which callback the list is for
    explicit UpdateList(Hook hook) : hook_(hook) {}

    // Each started, enabled component with the hook, of every live, active object, in scene order:
    // the same calls as a walk over the whole scene. An object's activity is judged when the walk
    // reaches it, and an object destroyed by one of its own components is left at once.
    // Objects and components made meanwhile are not started yet, so none is missed.
    template <class Visit>
    void forEach(Scene& scene, Visit&& visit) {
        refresh(scene);
        bool leave = false;
        SceneObject* current = nullptr;
        bool currentLive = false;
        uint64_t seen = changes(scene);
        for (Entry& e : entries_) {
            const uint64_t now = changes(scene);
            if (e.object != current) {
                // Activity is judged once per object, when the walk reaches it. An object's answer
                // holds until anything in the scene is activated, deactivated, made or destroyed,
                // so a frame that changes none of that reads no object it need not visit.
                current = e.object;
                if (e.liveAt != now) {
                    e.live = current->alive() && current->activeInHierarchy();
                    e.liveAt = now;
                }
                currentLive = e.live;
            } else if (now != seen && currentLive) {
                currentLive = current->alive();  // destroyed by one of its own components
            }
            seen = now;
            if (!currentLive) continue;
            Component* c = e.component;
            if (!c->started() || !c->enabled()) continue;
            visit(*c);
            leave = leave || lacksHook(*c);
        }
        if (leave) dropThoseWithout();
    }

private:
    struct Entry {
        SceneObject* object;
        Component* component;
        bool live = false;               // the object alive and active in the hierarchy...
        uint64_t liveAt = ~uint64_t(0);  // ...as of this count of the scene's changes
    };
    // Made again when objects or components were made or reclaimed since.
    void refresh(Scene& scene);
    // Components whose hook turned out to be the base's leave the list, and with them their type.
    void dropThoseWithout();
    bool lacksHook(const Component& c) const {
        return hook_ == Hook::Update ? SceneAccess::lacksUpdate(c) : SceneAccess::lacksGui(c);
    }
    static uint64_t changes(const Scene& scene) {
        // Both counts only grow, so their sum moves whenever either does.
        return SceneAccess::structureChanges(scene) + SceneAccess::activityCount(scene);
    }

    Hook hook_;
    std::vector<Entry> entries_;
    uint64_t builtAt_ = ~uint64_t(0);
    // Types whose hook is the base's: the same for every component of that type, so a hidden
    // screen's images and labels never join the list. Kept by the address of their type record,
    // which is cheap to hash; a type met under a second record is merely asked again.
    std::unordered_set<const std::type_info*> without_;
};

}  // namespace bs
