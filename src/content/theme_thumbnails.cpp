/*
 * Lists what each theme picture is made of, pairing a sprite name with a mesh and a material.
 */
#include "content/theme_thumbnails.h"

#include "content/assets.h"

namespace bs::content {

std::string themeThumbnailSprite(bool bucket, int theme) {
    return std::string(bucket ? "thumb_bucket_" : "thumb_ball_") + std::to_string(theme);
}

std::vector<ThemeThumbnail> themeThumbnails() {
    // Bright colours only, so every shape reads well on the dark tile.
    static const int kBallColours[kThemeCount] = {1, 3, 4, 5, 6, 7, 2, 1, 3, 4, 5, 6};
    std::vector<ThemeThumbnail> out;
    // The colour table counts from 1, hence the - 1: theme 6 has colour 2 and takes the material
    // at index 1.
    for (int t = 0; t < kThemeCount; ++t)
        out.push_back({themeThumbnailSprite(false, t), ballThemeMeshName(t),
                       ballColorMaterialNames().at(size_t(kBallColours[t] - 1)), false});
    for (int t = 0; t < kThemeCount; ++t)
        out.push_back({themeThumbnailSprite(true, t), bucketThemeMeshName(t), kGlassMaterial, true});
    return out;
}

}  // namespace bs::content
