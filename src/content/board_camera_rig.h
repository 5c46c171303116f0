// Keeps the scene camera framed on the board: whenever a level is built, the screen changes shape
// or the controls round the board move, the camera moves to the nearest place that shows every
// tube and the hover point above it in the free part of the screen, between the controls along
// the top and the banner's strip along the bottom, with the tubes standing nearly upright.
#pragma once

#include <cstddef>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {
class GameManager;
class LevelManager;
class SceneObject;
}  // namespace bs

namespace bs::content {

// The part of a screen of `width` x `height` pixels that no control covers, in pixels from the
// top: `top` under the lowest control along the top edge, `bottom` over the banner's strip (kept
// free whether or not a banner has loaded, so the board does not jump when one arrives) and over
// the tutorial's caption while it shows.
struct FreeArea {
    float top = 0, bottom = 0;
};
FreeArea playFreeArea(const SceneObject* canvas, const SceneObject* banner, const SceneObject* overlay, int width,
                      int height);

// Sits on the object that carries the Camera.
class BoardCameraRig : public Component {
public:
    Ref<GameManager> gm;
    // The ad banner strip the board keeps clear of (buildAdScreens makes it, last of the scene).
    Ref<SceneObject> banner;

    void onStart() override;
    void onUpdate() override;
    // Frames the current board now (the bare floor when there is none).
    void frame();

    const char* kindName() const override { return "BoardCameraRig"; }

private:
    // The level's board, or the tutorial's while it plays.
    LevelManager* shownBoard() const;
    FreeArea freeArea() const;

    Ref<LevelManager> framedLevel_;
    size_t framedBuckets_ = 0;
    int framedWidth_ = 0, framedHeight_ = 0;
    FreeArea framedArea_;
    Ref<SceneObject> canvas_;
};

}  // namespace bs::content
