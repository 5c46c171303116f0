// The real game headless with its scripted services in reach: the ad network (fill, loads, shows),
// the remote configuration's script (kept across runs like a device's), the opened addresses.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backends/services/scripted_ad_network.h"
#include "backends/services/scripted_remote_config.h"
#include "game_test_support.h"
#include "services/ad_helper.h"
#include "services/app_constants.h"
#include "platform/services_settings.h"
#include "platform/widgets.h"
#include "services/services_helper.h"

namespace bs::test {

// One application run after another on the same store and remote script.
class ServicesRun {
public:
    // `launchNow` false: set the script first, then launch().
    explicit ServicesRun(const std::map<std::string, int32_t>& prefs = playedStore(4), bool fill = false,
                         bool launchNow = true)
        : fill_(fill) {
        for (const auto& [key, value] : prefs) store.write(key, value);
        if (launchNow) launch();
    }

    // A new process: process-wide state fresh, the store and the remote script kept.
    void launch(int scene = 0) {
        host.reset();
        log().take();
        host = std::make_unique<HeadlessHost>(60, &store, script);
        host->ads().setFill(fill_);
        GameBoot boot;
        boot.assets = fixtureAssets(kFixtureLevels);
        boot.records = &fixtureContainers();
        boot.scene = scene;
        bootGame(host->engine(), boot);
        host->frames(1);
    }
    void frames(int n) { host->frames(n); }
    // Stores `level` and reloads the scene, as every level change does; the new scene has started.
    void reloadAt(int32_t level) {
        store.write("level", level);
        engine().loadScene(0);
        host->frames(2);
    }

    EngineHost& engine() { return host->engine(); }
    services::ScriptedAdNetwork& ads() { return host->ads(); }
    GameManager& gm() { return *engine().scene().find("GameManager")->getComponent<GameManager>(); }
    AdHelper* holder() { return AdHelper::instance.get(); }

    std::vector<std::string> infos() const {
        std::vector<std::string> out;
        for (const LogLine& l : log().lines()) out.push_back(l.text);
        return out;
    }
    bool logged(const std::string& text) const {
        const auto lines = infos();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    bool loggedError(const std::string& text) const {
        for (const LogLine& l : log().lines())
            if (l.level == LogLevel::Error && l.text == text) return true;
        return false;
    }
    int count(const std::string& text) const {
        const auto lines = infos();
        return int(std::count(lines.begin(), lines.end(), text));
    }
    // The ads of one kind the network made, oldest first.
    std::vector<services::AdRecordView> adsOf(services::AdKind kind) {
        std::vector<services::AdRecordView> out;
        for (const auto& r : ads().records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    AdScreen::FullScreen fullScreen() { return ads().screen().fullScreen; }

    MemoryPreferenceStore store;
    std::shared_ptr<services::RemoteScript> script = std::make_shared<services::RemoteScript>();
    std::unique_ptr<HeadlessHost> host;

private:
    bool fill_;
};

}  // namespace bs::test
