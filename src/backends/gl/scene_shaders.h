// GLSL ES 3.00 sources for the 3D part of a frame: sky backdrop, lit meshes and spheres, glass, water and flat meshes.
#pragma once

namespace bs::gl::shaders {

extern const char* const kMeshVertex;     // lit and flat meshes
extern const char* const kLitFragment;    // glossy balls and the floor
extern const char* const kCornerLitVertex;    // lit at the corners: the floor
extern const char* const kCornerLitFragment;
extern const char* const kSphereVertex;   // a lit sphere as an octagon facing the eye
extern const char* const kSphereFragment;
extern const char* const kGlassVertex;    // tubes: tinted, clear face-on, bright at the edges
extern const char* const kGlassFragment;
extern const char* const kWaterVertex;    // faceted water between "_Color" and "_FresColor"
extern const char* const kWaterFragment;
extern const char* const kFlatFragment;   // unlit and additive meshes
extern const char* const kShadowVertex;   // soft contact shadow under a standing tube
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;      // full-screen gradient behind everything
extern const char* const kSkyFragment;

}  // namespace bs::gl::shaders
