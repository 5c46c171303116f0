// Starting the game on an engine: the one sequence every host runs (the desktop window, the browser
// page, the window's script host, the simulator and its drivers, test fixtures, benchmarks). A host
// makes its EngineHost, provides its own services, then calls bootGame; from then on it only runs
// frames and delivers events (engine/host_event.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace bs {

class AssetSource;
class EngineHost;
class PreferenceStore;
struct LevelContainers;

struct GameBoot {
    // The store the game reads and writes; null keeps the engine's (the host's, or its own in memory).
    PreferenceStore* store = nullptr;
    // Where the data files come from ("levels/container_N.json"); null keeps the engine's.
    std::shared_ptr<const AssetSource> assets;
    // Level records read before, shared between runs (tests, benchmarks, the autoplay driver);
    // null: the game reads them from the data files.
    const LevelContainers* records = nullptr;
    std::optional<uint64_t> seed;
    // The screen in pixels; 0 keeps the engine's.
    int width = 0, height = 0;
    int scene = 0;  // the scene the run starts in (the game: 0)
};

// A new run of the game: the process-wide state fresh, as a new process has it; then `boot` applied,
// the game installed and scene `boot.scene` built (its creation steps run now, its starts with the
// first frame).
void bootGame(EngineHost& engine, const GameBoot& boot = {});

}  // namespace bs
