// The game's built-in assets: every mesh and material is made in code, nothing is downloaded.
#pragma once

#include <string>
#include <vector>

#include "platform/resources.h"

namespace bs::content {

inline constexpr int kThemeCount = 12;

// Mesh names, as the scene's theme lists refer to them.
std::string ballThemeMeshName(int theme);    // "ball_theme_0" .. "ball_theme_11"
std::string bucketThemeMeshName(int theme);  // "bucket_theme_0" .. "bucket_theme_11"
inline const char* const kFloorMesh = "floor";
inline const char* const kWaterMesh = "water";
inline const char* const kTubeColliderMesh = "tube_collider";

// The twelve ball colour materials by colour id 1..12 ("color_1_ball_red" ... "color_12_ball_black").
const std::vector<std::string>& ballColorMaterialNames();
inline const char* const kGlassMaterial = "bucket_glass";
inline const char* const kFloorMaterial = "floor";
inline const char* const kWaterMaterial = "water";
inline const char* const kParticleMaterial = "confetti";

// Registers every mesh and material above. Safe to call again: theme meshes are shared between
// runs of a process, everything else is made anew.
void registerAssets(Resources& resources);

// Makes the theme meshes and their stand-ins for small sizes now, from any thread, so a start-up
// can overlap them with opening the window; registerAssets then finds them ready (or waits for
// them). Without this call, as on a host that never draws, the stand-ins are made when first drawn.
void prepareThemeMeshes();

}  // namespace bs::content
