// The services settings file: a JSON object whose fields override the built-in defaults of
// ServicesSettings (README lists them). A malformed file is one error line and all defaults; a field
// of the wrong type or an unknown field is one error line naming it, and that field keeps its default.
// Only a regular file of at most kMaxSettingsBytes is read: a folder, a FIFO or a device in its place
// is one error line and all defaults, as a malformed file is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services_settings.h"

namespace bs::services {

// As large as the default limit of a remote document: a settings file is a few hundred bytes.
inline constexpr std::size_t kMaxSettingsBytes = 64 << 10;

// Fills `out` from `text`; returns the error lines (empty when all was well).
std::vector<std::string> applySettingsText(const std::string& text, ServicesSettings& out);

// The built-in defaults overridden by the file at `path`; a missing file is no error unless
// `required` (a file named on the command line). Error lines go to the log.
ServicesSettings readServicesSettings(const std::filesystem::path& path, bool required);

}  // namespace bs::services
