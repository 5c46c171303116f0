// The outside services of the desktop game: settings from --services FILE (else services.json in
// the data folder), the built-in ad network, the remote configuration (values kept in
// remote_config.sqlite), the durable analytics queue (analytics.sqlite) and the desktop's address
// handler for the store link.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bs {
class EngineHost;
}

namespace bs::desktop {

// `dataDir` empty: nothing is kept between runs (the settings file must then be named).
void provideDesktopServices(EngineHost& engine, const std::filesystem::path& dataDir,
                            const std::optional<std::string>& servicesFile);

// The data folder this process's command line and environment name, or empty when none can be made.
std::filesystem::path desktopDataDir(int argc, const char* const argv[]);

}  // namespace bs::desktop
