/*
 * Registers the game's outside services with the engine, after settling which settings they run
 * on. Each service is built from the same settings, read once at the start, so a later change to
 * the file has no effect on a running game. The data folder decides what can be stored: an empty
 * path, which desktopDataDir returns on failure, leaves the services without files.
 */
#include "backends/desktop/game/desktop_services.h"

#include <memory>

#include "backends/native/analytics_build.h"
#include "backends/services/analytics_identity.h"
#include "backends/native/analytics_journal.h"
#include "backends/native/analytics_queue.h"
#include "backends/native/damaged_file.h"
#include "backends/native/data_dir.h"
#include "backends/native/desktop_url_opener.h"
#include "backends/native/remote_config_service.h"
#include "backends/services/settings_file.h"
#include "backends/services/simulated_ad_network.h"
#include "engine/engine_host.h"
#include "platform/log.h"

namespace bs::desktop {

std::filesystem::path desktopDataDir(int argc, const char* const argv[]) {
    const DataDirResult dir = resolveDataDir(dataDirSourcesFromProcess(argc, argv));
    return dir.ok() ? dir.dir : std::filesystem::path();
}

void provideDesktopServices(EngineHost& engine, const std::filesystem::path& dataDir,
                            const std::optional<std::string>& servicesFile) {
    ServicesSettings settings;
    // A named file wins, and services.json is then not looked at. With neither a file nor a folder
    // the settings keep their defaults.
    if (servicesFile)
        settings = services::readServicesSettings(*servicesFile, true);
    else if (!dataDir.empty())
        settings = services::readServicesSettings(dataDir / "services.json", false);
    Services& s = engine.services();
    // The engine gets its own copy; the local one goes on to the services below.
    s.provide<ServicesSettings>(std::make_shared<ServicesSettings>(settings));
    s.provide<AdNetwork>(std::make_shared<services::SimulatedAdNetwork>(engine, settings));
    // A damaged configuration store is kept with a time stamp, as the preference file is.
    const services::SetAsideDamaged setAside = [](const std::filesystem::path& file, std::string& error) {
        const MovedAside moved = moveDamagedFileAside(file);
        error = moved.error;
        return moved.ok() ? moved.to : std::filesystem::path();
    };
    // Without a data folder the service is still provided, with an empty store path.
    s.provide<RemoteConfig>(std::make_shared<services::RemoteConfigService>(
        engine, settings, dataDir.empty() ? std::filesystem::path() : dataDir / "remote_config.sqlite", nullptr,
        setAside));
    // Here the service itself is left out when there is no folder, so no AnalyticsSink is provided
    // by this function in that case.
    if (!dataDir.empty()) {
        s.provide<AnalyticsSink>(services::makeAnalyticsQueue(dataDir / "analytics.sqlite", settings, engine.prefs()));
    }
    s.provide<UrlOpener>(std::make_shared<services::DesktopUrlOpener>());
    log().info("services: ads from the built-in network, remote configuration from " +
               (settings.remoteConfigSource.empty() ? std::string("nowhere (no overrides)") : settings.remoteConfigSource) +
               ", analytics " + (settings.analyticsUploadUrl.empty() ? "kept locally" : "uploaded to ClickHouse at " +
                                                        services::addressForLog(settings.analyticsUploadUrl)));
}

}  // namespace bs::desktop
