/*
 * Applies the boot's settings to the engine, and only then installs the game and launches the
 * scene, so both find them in place.
 */
#include "backends/boot/boot_game.h"

#include "app/fresh_run.h"
#include "board/level_library.h"
#include "content/game_setup.h"
#include "engine/engine_host.h"

namespace bs {

void bootGame(EngineHost& engine, const GameBoot& boot) {
    startFreshRun();
    if (boot.store) engine.setPreferenceStore(boot.store);
    if (boot.seed) engine.random().setSeed(*boot.seed);
    // A size with just one side given is ignored.
    if (boot.width > 0 && boot.height > 0) engine.setScreenSize(boot.width, boot.height);
    if (boot.assets) engine.resources().setAssetSource(boot.assets);
    if (boot.records) content::levelLibraryOf(engine).provide(*boot.records);
    content::installGame(engine);
    engine.launch(boot.scene);
}

}  // namespace bs
