#include "backends/desktop/game/window_script_host.h"

#include "app/fresh_run.h"
#include "backends/boot/boot_game.h"
#include "backends/native/game_assets.h"
#include "backends/services/solver_move_hints.h"
#include "content/game_setup.h"
#include "platform/open_url.h"

namespace bs::desktop {

void WindowScriptHost::launch() {
    ads_.reset();
    engine_.reset();  // the old application ends first; the store stays
    engine_ = std::make_unique<EngineHost>();
    ads_ = services::provideScriptedServices(*engine_, services_.remote()).ads;
    services_.applyTo(*ads_);
    if (options_.hintsOnAWorker)
        engine_->services().provide<MoveHints>(
            std::make_shared<services::SolverMoveHints>(services::SolverMoveHints::Where::WorkerThread));
    GameBoot boot;
    boot.store = &store_;
    boot.assets = openGameAssets(options_.levelsDir);
    boot.seed = options_.seed;
    boot.width = options_.width;
    boot.height = options_.height;
    boot.scene = options_.scene;
    bootGame(*engine_, boot);
}

void WindowScriptHost::frames(int count) {
    // The session builds the draw list of the frames it shows; the others need none.
    for (int i = 0; engine_ && i < count; ++i) engine_->step(frameTime());
}

}  // namespace bs::desktop
