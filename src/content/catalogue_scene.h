// The theme catalogue, a development scene: the twelve bucket themes in two rows of six, tube i of
// bucket theme i holding four balls of ball theme i in four colours (all twelve colours across the
// board), numbered, on the game's floor before its water. Reached with `--scene catalogue` (or
// `--catalogue`); it touches no saved progress.
#pragma once

namespace bs {
class Scene;
}

namespace bs::content {

inline constexpr int kCatalogueScene = 3;

void buildCatalogueScene(Scene& scene);

}  // namespace bs::content
