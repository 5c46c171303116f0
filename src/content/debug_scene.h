// The development scene: the pointer probe on a box, the theme-change overlay and the spawner.
// Reached with `--scene debug`; it takes no part in the game and touches no saved progress.
#pragma once

#include <optional>
#include <string>

namespace bs {
class Scene;
}

namespace bs::content {

inline constexpr int kGameScene = 0;
inline constexpr int kDebugScene = 2;

void buildDebugScene(Scene& scene);

// A scene by its name ("game", "debug", "ad-test", "catalogue") or its number; none for anything else.
std::optional<int> sceneByName(const std::string& name);

}  // namespace bs::content
