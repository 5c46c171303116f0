// Script commands for the scripted services (ballsort-sim, the desktop game's screenshot scripts):
// they steer the remote configuration, the dependency check and the ad network, and keep that
// state across application restarts.
//
//     remote KEY VALUE     what the next successful fetch serves for KEY (VALUE as text)
//     remote-fetch ok|fail|throttle|cancel|pending   how fetches end from now on (default ok)
//     deps ok|fail         how the services' dependency check ends (default ok)
//     ad fill on|off       every ad load fills at the next frame (default off: nothing fills)
//     ad loaded KIND       the latest pending KIND load fills (KIND: banner, interstitial, rewarded)
//     ad failed KIND MSG   the latest pending KIND load fails with MSG
//     ad earned            the shown rewarded ad reports its reward
//     ad closed            the full-screen ad on display is closed
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/services/scripted_ad_network.h"
#include "backends/services/scripted_remote_config.h"
#include "platform/open_url.h"

namespace bs::services {

// The commands above, for --help texts.
const char* scriptServicesLanguage();

// The scripted services of one application run, provided the same way by every scripted host (the
// headless host, the desktop window's script host): the ad network that fills only when told, the
// remote configuration that follows its script, and an address handler that records every address.
struct ScriptedServices {
    std::shared_ptr<ScriptedAdNetwork> ads;
    std::shared_ptr<ScriptedRemoteConfig> remote;
    std::shared_ptr<RecordingUrlOpener> urls;
};

// Makes them for `engine` and provides them to it. `remote`: the script of the remote configuration
// when it outlives this run (a restart); null, a script of this run's own.
ScriptedServices provideScriptedServices(EngineHost& engine, std::shared_ptr<RemoteScript> remote = nullptr);

class ScriptServices {
public:
    // True when `words` is one of the commands above; `ok` false with `error` for a bad line.
    // `ads` is the running application's network, null before launch.
    bool command(const std::vector<std::string>& words, ScriptedAdNetwork* ads, bool& ok, std::string& error);
    // A new application's network takes the fill setting.
    void applyTo(ScriptedAdNetwork& ads) const { ads.setFill(fill_); }
    std::shared_ptr<RemoteScript> remote() const { return remote_; }

private:
    std::shared_ptr<RemoteScript> remote_ = std::make_shared<RemoteScript>();
    bool fill_ = false;
};

}  // namespace bs::services
