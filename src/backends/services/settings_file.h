// The services settings file: a JSON object whose fields override the built-in defaults of
// ServicesSettings (README lists them). A malformed file is one error line and all defaults; a field
// of the wrong type or an unknown field is one error line naming it, and that field keeps its default.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services_settings.h"

namespace bs::services {

// Fills `out` from `text`; returns the error lines (empty when all was well).
std::vector<std::string> applySettingsText(const std::string& text, ServicesSettings& out);

// The built-in defaults overridden by the file at `path`; a missing file is no error unless
// `required` (a file named on the command line). Error lines go to the log.
ServicesSettings readServicesSettings(const std::filesystem::path& path, bool required);

}  // namespace bs::services
