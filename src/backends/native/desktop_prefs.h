// The one call the desktop main makes to get its preference store.
#pragma once

#include <memory>

#include "backends/native/data_dir.h"
#include "backends/native/prefs_sqlite.h"
#include "platform/preference_store.h"

namespace bs {

struct DesktopPreferences {
    std::unique_ptr<PreferenceStore> store;
    SqlitePreferenceStore* file = nullptr;  // the store on disk behind `store`; null when there is none

    // Whether this run's progress reaches the disk (the window says so when it does not).
    bool canSave() const { return file != nullptr && file->isPersistent(); }
    // Once a frame: stores what another program's lock held back.
    void retryPendingWrites() {
        if (file) file->retryPendingWrites();
    }
};

// Resolves and creates the data folder and opens `prefs.sqlite` in it. When no folder can be had, logs
// one error line and returns an in-memory store, so the game always starts.
DesktopPreferences openDesktopPreferenceStore(const DataDirSources& sources);

}  // namespace bs
