// Materials and meshes loaded by name. The content registers them once per run; a scene reload
// keeps them, so colour materials and theme meshes are never rebuilt.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/asset_source.h"

#include "platform/material.h"
#include "platform/mesh.h"

namespace bs {

class Resources {
public:
    void addMaterial(MaterialPtr material) { materials_[material->name] = std::move(material); }
    void addMesh(MeshPtr mesh) { meshes_[mesh->name] = std::move(mesh); }

    // Null when nothing of that name was registered.
    MaterialPtr material(const std::string& name) const {
        const auto it = materials_.find(name);
        return it == materials_.end() ? nullptr : it->second;
    }
    MeshPtr mesh(const std::string& name) const {
        const auto it = meshes_.find(name);
        return it == meshes_.end() ? nullptr : it->second;
    }
    bool empty() const { return materials_.empty() && meshes_.empty(); }

    // Data files (level containers) come from the source the backend set; none reads nothing.
    void setAssetSource(std::shared_ptr<const AssetSource> source) { assets_ = std::move(source); }
    std::optional<std::string> readAsset(const std::string& name, std::string& error) const {
        if (!assets_) {
            error = "no asset source";
            return std::nullopt;
        }
        return assets_->read(name, error);
    }
    std::string assetLocation(const std::string& name) const { return assets_ ? assets_->locate(name) : name; }

private:
    std::map<std::string, MaterialPtr> materials_;
    std::map<std::string, MeshPtr> meshes_;
    std::shared_ptr<const AssetSource> assets_;
};

}  // namespace bs
