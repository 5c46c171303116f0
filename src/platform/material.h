// Materials: a shading model plus named colour and float properties ("_Color", "_FresColor", ...).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/math.h"

namespace bs {

enum class Shading {
    Lit,       // opaque, diffuse + specular highlight
    Glass,     // transparent tube, drawn after opaque objects
    Water,     // animated backdrop: main colour blended with "_FresColor" at grazing angles
    Unlit,     // flat colour
    Particle,  // additive soft points
};

struct Material {
    std::string name;
    Shading shading = Shading::Lit;
    std::map<std::string, Color> colors;  // "_Color" is the main colour
    std::map<std::string, float> floats;  // "_Glossiness", "_Alpha", ...

    Color color(const std::string& property, Color fallback = {}) const {
        const auto it = colors.find(property);
        return it == colors.end() ? fallback : it->second;
    }
    float value(const std::string& property, float fallback = 0) const {
        const auto it = floats.find(property);
        return it == floats.end() ? fallback : it->second;
    }
    void setColor(const std::string& property, Color c) { colors[property] = c; }
    void setFloat(const std::string& property, float v) { floats[property] = v; }
    Color mainColor() const { return color("_Color"); }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace bs
