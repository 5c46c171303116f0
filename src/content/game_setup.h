// Puts the game into an engine: the built-in assets and the builder of scene 0. Every target (desktop,
// browser, simulator, tests) starts the game through this.
#pragma once

#include <optional>
#include <string>

namespace bs {
class Engine;
class LevelLibrary;
class Scene;
}  // namespace bs

namespace bs::content {

// The game's data files (the level containers under "levels/") come through the engine's resources
// from the asset source the backend set; nothing here names a folder.
struct GameSetup {};

// Registers the assets (once per engine, that is once per run) and the scene 0 builder.
void installGame(Engine& engine, const GameSetup& setup = {});

// The engine's level records: the one a host provided, else one made now for the rest of the run.
LevelLibrary& levelLibraryOf(Engine& engine);

// Builds scene 0 into `scene`: the controller and its references, the board root, floor, camera,
// screens, the theme mesh lists, the level containers and the "Bucket" and "Ball" templates.
void buildScene0(Scene& scene, const GameSetup& setup);

}  // namespace bs::content
