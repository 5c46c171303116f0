// The stored templates "Bucket" and "Ball", built from the measurements in bucket_layout.h.
#pragma once

namespace bs {
class Scene;
}

namespace bs::content {

void registerBoardTemplates(Scene& scene);

}  // namespace bs::content
