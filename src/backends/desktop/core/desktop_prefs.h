// The one call the desktop main makes to get its preference store.
#pragma once

#include <memory>

#include "backends/desktop/core/data_dir.h"
#include "platform/preference_store.h"

namespace bs {

// Resolves and creates the data folder and opens `prefs.sqlite` in it. When no folder can be had, logs
// one error line and returns an in-memory store, so the game always starts.
std::unique_ptr<PreferenceStore> openDesktopPreferenceStore(const DataDirSources& sources);

}  // namespace bs
