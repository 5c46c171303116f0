// One theme button of the themes screen: shows its theme's picture when unlocked and makes the
// theme the one in use when tapped.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class Image;
class SceneObject;

class UIButtonSelection : public Component {
public:
    enum E_Type : int32_t { Ball = 0, Bucket = 1 };

    UIButtonSelection();

    E_Type objectType = Ball;
    Ref<Image> activeImage;     // the theme's picture
    Ref<SceneObject> attention;  // hidden when the button is made; nothing shows it
    int32_t objectNumber = 0;    // the theme id

    void onCreate() override;
    void ChangeTheme();

    const char* kindName() const override { return "UIButtonSelection"; }
};

}  // namespace bs
