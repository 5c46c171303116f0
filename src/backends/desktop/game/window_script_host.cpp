#include "backends/desktop/game/window_script_host.h"

#include "app/fresh_run.h"
#include "backends/desktop/core/game_assets.h"
#include "content/game_setup.h"

namespace bs::desktop {

void WindowScriptHost::launch() {
    engine_.reset();  // the old application ends first; the store stays
    startFreshRun();
    engine_ = std::make_unique<EngineHost>();
    engine_->setPreferenceStore(&store_);
    engine_->setScreenSize(options_.width, options_.height);
    if (options_.seed) engine_->random().setSeed(*options_.seed);
    engine_->resources().setAssetSource(openGameAssets(options_.levelsDir));
    content::installGame(*engine_);
    engine_->launch(options_.scene);
}

void WindowScriptHost::frames(int count) {
    for (int i = 0; engine_ && i < count; ++i) {
        engine_->step(frameTime());
        engine_->buildDrawList(drawList_);
    }
}

}  // namespace bs::desktop
