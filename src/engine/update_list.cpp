/*
 * Rebuilds the walk list only when the scene's structure count has moved; activity changes alone
 * leave it as it is, and types already found without the hook are skipped.
 */
#include "engine/update_list.h"

#include <typeinfo>

namespace bs {

void UpdateList::refresh(Scene& scene) {
    const uint64_t changes = SceneAccess::structureChanges(scene);
    if (changes == builtAt_) return;
    builtAt_ = changes;
    entries_.clear();
    for (const auto& o : SceneAccess::objects(scene))
        for (const auto& c : SceneAccess::components(*o))
            if (!lacksHook(*c) && !without_.count(&typeid(*c)))
                entries_.push_back({o.get(), c.get(), false, ~uint64_t(0)});
}

void UpdateList::dropThoseWithout() {
    // Types are noted before the erase, which removes the entries they are read from.
    for (const Entry& e : entries_)
        if (lacksHook(*e.component)) without_.insert(&typeid(*e.component));
    std::erase_if(entries_, [this](const Entry& e) { return lacksHook(*e.component); });
}

}  // namespace bs
