/*
 * Loads one embedded data file whole into a string, or returns nothing and puts the reason in
 * error.
 */
#include "backends/web/embedded_assets.h"

#include <fstream>
#include <sstream>

namespace bs::web {

std::optional<std::string> EmbeddedAssets::read(const std::string& name, std::string& error) const {
    // Names are relative and stay inside the asset folder.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        error = "not an asset name";
        return std::nullopt;
    }
    // Binary mode keeps the bytes exactly as they were embedded.
    std::ifstream in(std::string(kEmbeddedAssetsDir) + "/" + name, std::ios::binary);
    if (!in) {
        error = "no such file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bs::web
