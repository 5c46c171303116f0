// One coloured ball. Its colour id decides which bucket it completes; its theme decides its shape.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class GameManager;
class MeshHolder;
class MeshRenderer;
class SceneObject;

class Ball : public Component {
public:
    Ball();

    Ref<SceneObject> bucket;  // the bucket object it was built in; moves do not change it
    int32_t bucket_id = 0;    // the bucket that holds it now
    Ref<GameManager> gm;
    int32_t color = 0;
    Ref<MeshRenderer> mr;  // set by the template: the colour comes before the ball starts
    Ref<MeshHolder> mf;

    void onCreate() override;
    void onStart() override;

    void setColor(int32_t c);
    void ChangeBallTheme(int32_t themeNumber);
    // Applies the stored ball theme again, 0.4 s after the ball was made.
    void init();

    const char* kindName() const override { return "Ball"; }
};

// The colour material for a colour id: ids 1..11 by name, anything else the black one.
const std::string& ballColorMaterial(int32_t c);

}  // namespace bs
