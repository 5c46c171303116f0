// The UI on top of the 3D frame, in the list's order, then the full-screen overlay.
//
// Implements:
//  [x] quads: colour, rounded corners (pixels), horizontal fill fraction
//  [x] named sprites drawn from distance functions: "circle", "coin", "hand", "star", "gear",
//      "hand_pressed"; a sweeping highlight band where a quad has a shine position;
//      "" is a plain rectangle; an unknown name draws plain and is logged once
//  [x] text: signed-distance glyphs from the atlas baked at build time, line feeds, alignment,
//      a soft drop shadow for legibility on bright backgrounds
//  [x] full-screen overlay: a registered texture tinted by the overlay colour, or the colour alone;
//      a texture the game writes itself is uploaded again when its revision moves
//  [x] a quad whose sprite names a registered texture shows that texture
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "backends/gl/shader_program.h"
#include "platform/draw_list.h"

namespace bs::gl {

class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    bool init();
    void draw(const DrawList& list);
    // Whether the list's overlay hides the whole frame (a fade at its darkest): nothing under it
    // needs drawing.
    bool overlayCovers(const DrawList& list) const;
    // The overlay alone, on a frame it covers.
    void drawCoveringOverlay(const DrawList& list);
    // Registers (or replaces) a texture the overlay may name; pixels are RGBA, rows top first.
    void setTexture(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);

private:
    void drawQuad(const UiQuad& q, float screenW, float screenH);
    void drawText(const UiText& t, float screenW, float screenH);
    void drawOverlay(const DrawList& list);
    void beginUi();
    int spriteNumber(const std::string& name);

    ShaderProgram quad_, sprite_, text_, texture_;
    GLuint atlas_ = 0;
    GLuint textVertexArray_ = 0, textBuffer_ = 0, emptyVertexArray_ = 0;
    std::vector<float> textVertices_;
    std::map<std::string, GLuint> textures_;
    std::map<std::string, uint64_t> uploadedRevision_;  // textures the game writes, by name
    std::set<std::string> unknownSprites_;
};

}  // namespace bs::gl
