// The animated low-poly water backdrop: its object's mesh, drawn with a water material whose main
// colour ("_Color") and rim colour ("_FresColor") the game sets. The renderer swells and shades
// the facets over time; this component owns the object's own copy of the material, so recolouring
// one backdrop never changes the shared asset.
#pragma once

#include "platform/component.h"
#include "platform/material.h"
#include "platform/math.h"

namespace bs {

class WaterSurface : public Component {
public:
    // The material of this surface (made on creation from the object's mesh renderer); null
    // when the object has no mesh renderer.
    Material* material() const { return material_.get(); }
    void setColor(const Color& c);
    void setFresColor(const Color& c);

    void onCreate() override;

    const char* kindName() const override { return "WaterSurface"; }

private:
    MaterialPtr material_;
};

}  // namespace bs
