/*
 * Swaps the renderer's material for a water-shaded copy at creation, so later colour changes go to
 * this object's copy.
 */
#include "platform/water_surface.h"

#include <memory>

#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace bs {

void WaterSurface::onCreate() {
    MeshRenderer* renderer = object().getComponent<MeshRenderer>();
    if (!renderer || !renderer->material) return;
    material_ = std::make_shared<Material>(*renderer->material);
    material_->shading = Shading::Water;
    renderer->material = material_;
}

void WaterSurface::setColor(const Color& c) {
    // Without a copy from onCreate (not run yet, or no renderer or material found), the colour is
    // dropped, not kept for later.
    if (material_) material_->setColor("_Color", c);
}

void WaterSurface::setFresColor(const Color& c) {
    if (material_) material_->setColor("_FresColor", c);
}

}  // namespace bs
