// The game's data files in the browser: built into the program (emscripten's embedded files under
// /assets), read by their asset names such as "levels/container_1.json".
#pragma once

#include <string>

#include "platform/asset_source.h"

namespace bs::web {

// Where the build embeds the asset folder.
inline constexpr const char* kEmbeddedAssetsDir = "/assets";

class EmbeddedAssets final : public AssetSource {
public:
    std::optional<std::string> read(const std::string& name, std::string& error) const override;
};

}  // namespace bs::web
