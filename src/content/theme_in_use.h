// Marks the theme in use on a page of the themes screen: the marker of the stored theme id shows,
// the others hide. Follows the store every frame, so a tap, a random unlock or a reset all show.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {
class SceneObject;
}

namespace bs::content {

class ThemeInUse : public Component {
public:
    std::string themeKey;                   // "ball_theme" or "bucket_theme"
    std::vector<Ref<SceneObject>> markers;  // per theme id

    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }
    const char* kindName() const override { return "ThemeInUse"; }

private:
    void follow();
};

}  // namespace bs::content
