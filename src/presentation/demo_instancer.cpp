/*
 * On a press of Fire1, spawns the current template at this object's place and steps the index on
 * round the list, starting from a random entry.
 */
#include "presentation/demo_instancer.h"

#include "platform/engine.h"
#include "platform/scene.h"

namespace bs {

void demoInstancer::onStart() { CurrentIndex = engine().random().range(0, int32_t(templates.size())); }

void demoInstancer::onUpdate() {
    if (templates.empty() || !engine().input().keyDown("Fire1")) return;
    Scene& scene = object().scene();
    if (GO && DestroyPerRestart) scene.destroy(GO.get());
    // The index is public, so it is brought back into range before use.
    if (CurrentIndex < 0 || size_t(CurrentIndex) >= templates.size()) CurrentIndex = 0;
    SceneObject* made = scene.instantiate(templates[size_t(CurrentIndex)]);
    if (made) {
        made->setPosition(object().position());
        made->setLocalRotation(object().rotation());
    }
    GO = made;
    CurrentIndex = (CurrentIndex + 1) % int32_t(templates.size());
}

}  // namespace bs
