#include "content/board_camera_rig.h"

#include <vector>

#include "app/game_manager.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "content/board_framing.h"
#include "platform/engine.h"
#include "platform/render_components.h"

namespace bs::content {

void BoardCameraRig::onStart() { frame(); }

LevelManager* BoardCameraRig::shownBoard() const {
    if (!gm) return nullptr;
    if (LevelManager* level = gm->levelManager()) return level;
    // The first run shows the tutorial's own board instead of a level.
    SceneObject* tutorial = gm->TutorialLevel.get();
    return tutorial && tutorial->activeInHierarchy() ? tutorial->getComponent<LevelManager>() : nullptr;
}

void BoardCameraRig::onUpdate() {
    // A cheap test each frame; the fit itself runs only when the board or the screen changed.
    const Engine& e = engine();
    LevelManager* level = shownBoard();
    const size_t count = level ? level->buckets.size() : 0;
    if (level != framedLevel_.get() || count != framedBuckets_ || e.screenWidth() != framedWidth_ ||
        e.screenHeight() != framedHeight_)
        frame();
}

void BoardCameraRig::frame() {
    const Engine& e = engine();
    LevelManager* level = shownBoard();
    std::vector<Vec3> bases;
    if (level)
        for (const Ref<Bucket>& b : level->buckets)
            if (b) bases.push_back(b->object().position());
    const float aspect = e.screenHeight() > 0 ? float(e.screenWidth()) / float(e.screenHeight()) : 0;
    const BoardCamera view = frameBoard(bases, aspect);

    object().setPosition(view.eye);
    if (Camera* camera = object().getComponent<Camera>()) {
        camera->hasLookTarget = true;
        camera->lookTarget = view.target;
        camera->fieldOfView = view.fieldOfView;
        camera->nearClip = view.nearClip;
        camera->farClip = view.farClip;
    }
    framedLevel_ = level;
    framedBuckets_ = level ? level->buckets.size() : 0;
    framedWidth_ = e.screenWidth();
    framedHeight_ = e.screenHeight();
}

}  // namespace bs::content
