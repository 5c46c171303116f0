// What one frame shows, flattened from the scene for a renderer: camera, meshes, particles, UI.
// The engine fills it each frame; the GL renderer draws it and never looks at the scene itself.
#pragma once

#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace bs {

struct DrawCamera {
    Mat4 view;
    Mat4 projection;
    Vec3 eye;
    Color clear{0.55f, 0.78f, 0.95f, 1};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 world;
};

struct ParticleDraw {
    Vec3 position;
    float size = 0.1f;
    Color color;
};

enum class TextAlign { Left, Center, Right };

// Screen rectangles are in pixels, origin at the top left, y down.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct UiQuad {
    Rect rect;
    Color color;
    std::string sprite;        // named sprite the renderer knows ("" = plain rectangle)
    float fill = 1;            // horizontal fill fraction, 0..1
    float cornerRadius = 0;    // pixels
    float shine = -1;          // position of a sweeping highlight (0.6 .. 1.6 crosses the sprite); < 0 none
};

struct UiText {
    Rect rect;
    std::string text;          // UTF-8, may hold line feeds
    float pixelSize = 32;      // line height in pixels
    Color color;
    TextAlign align = TextAlign::Center;
};

// UI items keep their scene order: a later item is drawn over an earlier one.
struct UiItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    UiQuad quad;
    UiText text;
};

struct DrawList {
    int width = 0, height = 0;  // framebuffer pixels
    float time = 0;             // game time, for animated shading
    DrawCamera camera;
    // Travels down and away from a camera that looks along -z: the board is lit from the front left.
    Vec3 lightDirection = normalize(Vec3{0.35f, -1.0f, -0.55f});
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;  // sorted back to front by the engine
    std::vector<ParticleDraw> particles;
    std::vector<UiItem> ui;
    std::string overlayTexture;  // full-screen texture overlay, "" when none
    Color overlayColor;
    const Texture* overlayImage = nullptr;  // the overlay's pixels when the game writes them itself

    void clear() {
        opaque.clear();
        transparent.clear();
        particles.clear();
        ui.clear();
        overlayTexture.clear();
        overlayImage = nullptr;
    }
};

}  // namespace bs
