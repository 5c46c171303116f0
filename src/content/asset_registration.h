// The two halves of registerAssets(): meshes.cpp makes the geometry, materials.cpp the materials.
#pragma once

#include "platform/resources.h"

namespace bs::content {

void registerMeshes(Resources& resources);
void registerMaterials(Resources& resources);

}  // namespace bs::content
