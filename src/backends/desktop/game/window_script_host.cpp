#include "backends/desktop/game/window_script_host.h"

#include "app/fresh_run.h"
#include "backends/native/game_assets.h"
#include "content/game_setup.h"
#include "platform/open_url.h"

namespace bs::desktop {

void WindowScriptHost::launch() {
    ads_.reset();
    engine_.reset();  // the old application ends first; the store stays
    startFreshRun();
    engine_ = std::make_unique<EngineHost>();
    ads_ = std::make_shared<services::ScriptedAdNetwork>(*engine_);
    services_.applyTo(*ads_);
    engine_->services().provide<AdNetwork>(ads_);
    engine_->services().provide<RemoteConfig>(std::make_shared<services::ScriptedRemoteConfig>(*engine_, services_.remote()));
    engine_->services().provide<UrlOpener>(std::make_shared<RecordingUrlOpener>());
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
