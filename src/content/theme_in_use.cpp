/*
 * Shows one marker by comparing its index with the stored theme id; an unset key counts as 0.
 */
#include "content/theme_in_use.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace bs::content {

void ThemeInUse::follow() {
    const int32_t inUse = engine().prefs().read(themeKey, 0);
    for (size_t id = 0; id < markers.size(); ++id)
        if (SceneObject* m = markers[id].get()) m->setActive(int32_t(id) == inUse);
}

}  // namespace bs::content
