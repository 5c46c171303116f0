// Keeps the scene camera framed on the board: whenever a level is built, or the screen changes
// shape, the camera moves to the nearest place that shows every tube and the hover point above it.
#pragma once

#include <cstddef>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {
class GameManager;
class LevelManager;
}  // namespace bs

namespace bs::content {

// Sits on the object that carries the Camera.
class BoardCameraRig : public Component {
public:
    Ref<GameManager> gm;

    void onStart() override;
    void onUpdate() override;
    // Frames the current board now (the bare floor when there is none).
    void frame();

    const char* kindName() const override { return "BoardCameraRig"; }

private:
    // The level's board, or the tutorial's while it plays.
    LevelManager* shownBoard() const;

    Ref<LevelManager> framedLevel_;
    size_t framedBuckets_ = 0;
    int framedWidth_ = 0, framedHeight_ = 0;
};

}  // namespace bs::content
