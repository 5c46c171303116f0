// The pictures on the theme buttons: one small rendering per ball and bucket theme, made once at
// start-up by a backend that draws (the headless game only knows their names).
#pragma once

#include <string>
#include <vector>

namespace bs::content {

// The sprite a theme button shows: "thumb_ball_3", "thumb_bucket_10".
std::string themeThumbnailSprite(bool bucket, int theme);

struct ThemeThumbnail {
    std::string sprite;    // the texture name the buttons use
    std::string mesh;      // the theme's mesh
    std::string material;  // how it is shaded in the picture
    bool bucket = false;
};

// All 24, ball themes first, each kind in id order.
std::vector<ThemeThumbnail> themeThumbnails();

}  // namespace bs::content
