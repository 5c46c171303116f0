// Data files held in memory, by asset name: tests hand the game exactly the bytes they want it to read.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/asset_source.h"

namespace bs {

class MemoryAssets final : public AssetSource {
public:
    MemoryAssets() = default;
    explicit MemoryAssets(std::map<std::string, std::string> files) : files_(std::move(files)) {}

    MemoryAssets& put(const std::string& name, std::string bytes) {
        files_[name] = std::move(bytes);
        return *this;
    }

    std::optional<std::string> read(const std::string& name, std::string& error) const override {
        const auto it = files_.find(name);
        if (it == files_.end()) {
            error = "no such file";
            return std::nullopt;
        }
        return it->second;
    }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace bs
