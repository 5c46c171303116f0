/*
 * Registers a small picture for each theme thumbnail whose mesh and material are both found. The
 * renderer gets a callback per picture and calls it later; pictureOf then builds a draw list with
 * one mesh, framed by its bounding box.
 */
#include "backends/windowed/theme_pictures.h"

#include <cmath>

#include "content/assets.h"
#include "content/theme_thumbnails.h"
#include "platform/resources.h"

namespace bs::windowed {

namespace {

constexpr int kPictureSize = 160;

// The mesh seen a little from above, filling most of the picture, on a dark blue backdrop.
DrawList pictureOf(const Mesh& mesh, const Material& material, bool glass) {
    DrawList list;
    list.width = list.height = kPictureSize;
    const Vec3 centre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const Vec3 extent = mesh.boundsMax - mesh.boundsMin;
    // The floor keeps the camera off the centre when the mesh has no extent.
    const float radius = std::max(0.01f, length(extent) * 0.5f);
    const float fov = 30;
    // At this distance the bounding sphere just fits the view: radius / sin(15°) is about 3.86
    // radii, and 2% more leaves a margin.
    const float distance = radius / std::sin(fov * 0.5f * 3.14159265f / 180) * 1.02f;
    const Vec3 eye = centre + normalize(Vec3{0.0f, 0.45f, 1.0f}) * distance;
    list.camera.view = Mat4::lookAt(eye, centre, {0, 1, 0});
    list.camera.projection = Mat4::perspective(fov, 1, distance * 0.05f, distance * 4);
    list.camera.eye = eye;
    list.camera.clear = {0.10f, 0.16f, 0.30f, 1};
    list.lightDirection = normalize(Vec3{0.35f, -1.0f, -0.55f});
    MeshDraw draw{&mesh, &material, Mat4::identity()};
    (glass ? list.transparent : list.opaque).push_back(draw);
    return list;
}

}  // namespace

void renderThemePictures(gl::GlRenderer& renderer) {
    // This ends with the function, while the pictures are made later, so each callback holds its
    // own mesh and material pointers.
    Resources resources;
    content::registerAssets(resources);
    for (const content::ThemeThumbnail& t : content::themeThumbnails()) {
        const MeshPtr mesh = resources.mesh(t.mesh);
        const MaterialPtr material = resources.material(t.material);
        if (!mesh || !material) continue;
        // Drawn when the themes screen first shows it, not at the launch.
        renderer.renderToTextureWhenShown(t.sprite, kPictureSize, kPictureSize, [mesh, material, glass = t.bucket] {
            return pictureOf(*mesh, *material, glass);
        });
    }
}

}  // namespace bs::windowed
