// GLSL ES 3.00 sources for the flat part of a frame: UI quads and sprites, text, confetti, overlay.
#pragma once

namespace bs::gl::shaders {

extern const char* const kQuadVertex;      // a pixel rectangle, origin top left
extern const char* const kQuadFragment;    // rounded box, fill fraction, procedural sprites
extern const char* const kTextVertex;
extern const char* const kTextFragment;    // signed-distance glyphs
extern const char* const kTextureFragment; // the full-screen overlay texture
extern const char* const kConfettiVertex;  // instanced, camera-facing, fluttering paper bits
extern const char* const kConfettiFragment;

// Sprite numbers the quad shader understands, in the order of kSpriteNames.
inline constexpr const char* kSpriteNames[] = {"", "circle", "coin", "hand", "star", "gear", "hand_pressed"};

}  // namespace bs::gl::shaders
