/*
 * Builds the preference store in the resolved data folder, or in memory when that folder cannot be
 * had.
 */
#include "backends/native/desktop_prefs.h"

#include "platform/log.h"

namespace bs {

DesktopPreferences openDesktopPreferenceStore(const DataDirSources& sources) {
    const DataDirResult dataDir = resolveDataDir(sources);
    if (!dataDir.ok()) {
        log().error(dataDir.error + "; this run's progress will not be saved");
        return {std::make_unique<MemoryPreferenceStore>(), nullptr};
    }
    auto file = std::make_unique<SqlitePreferenceStore>(dataDir.dir / kPrefsFileName);
    // Taken before the move empties `file`; it stays valid while `store` lives.
    SqlitePreferenceStore* raw = file.get();
    return {std::move(file), raw};
}

}  // namespace bs
