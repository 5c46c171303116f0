#include "backends/desktop/core/desktop_prefs.h"

#include "backends/desktop/core/prefs_sqlite.h"
#include "platform/log.h"

namespace bs {

std::unique_ptr<PreferenceStore> openDesktopPreferenceStore(const DataDirSources& sources) {
    const DataDirResult dataDir = resolveDataDir(sources);
    if (!dataDir.ok()) {
        log().error(dataDir.error + "; this run's progress will not be saved");
        return std::make_unique<MemoryPreferenceStore>();
    }
    return std::make_unique<SqlitePreferenceStore>(dataDir.dir / kPrefsFileName);
}

}  // namespace bs
