#include "backends/desktop/core/desktop_prefs.h"

#include "platform/log.h"

namespace bs {

DesktopPreferences openDesktopPreferenceStore(const DataDirSources& sources) {
    DesktopPreferences prefs;
    const DataDirResult dataDir = resolveDataDir(sources);
    if (!dataDir.ok()) {
        log().error(dataDir.error + "; this run's progress will not be saved");
        prefs.store = std::make_unique<MemoryPreferenceStore>();
        return prefs;
    }
    prefs.folderLock = DataFolderLock::take(dataDir.dir);
    if (prefs.folderLock.inUse()) return prefs;
    // A folder where no lock file can be made (read-only) takes no writes either; the store says so.
    if (prefs.folderLock.outcome() == DataFolderLock::Outcome::Unlockable) log().info(prefs.folderLock.message());
    auto file = std::make_unique<SqlitePreferenceStore>(dataDir.dir / kPrefsFileName);
    prefs.file = file.get();
    prefs.store = std::move(file);
    return prefs;
}

}  // namespace bs
