// The one call the desktop main makes to get its preference store.
#pragma once

#include <memory>

#include "backends/desktop/core/data_dir.h"
#include "backends/desktop/core/data_folder_lock.h"
#include "backends/desktop/core/prefs_sqlite.h"
#include "platform/preference_store.h"

namespace bs {

struct DesktopPreferences {
    // First, so it is let go last: after the store has stored what was still waiting.
    DataFolderLock folderLock;
    std::unique_ptr<PreferenceStore> store;
    SqlitePreferenceStore* file = nullptr;  // the store on disk behind `store`; null when there is none

    // Another copy of the game has the data folder: there is no store, nothing was read or written,
    // and the game must not start (folderLock.message() says so in one line).
    bool folderInUse() const { return folderLock.inUse(); }
    // Whether this run's progress reaches the disk (the window says so when it does not).
    bool canSave() const { return file != nullptr && file->isPersistent(); }
    // Once a frame: stores what another program's lock held back.
    void retryPendingWrites() {
        if (file) file->retryPendingWrites();
    }
};

// Resolves and creates the data folder, takes its lock (one game per folder) and opens
// `prefs.sqlite` in it. When no folder can be had, logs one error line and returns an in-memory
// store, so the game always starts; when another copy has the folder, returns no store at all.
DesktopPreferences openDesktopPreferenceStore(const DataDirSources& sources);

}  // namespace bs
