#include "content/board_camera_rig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game_manager.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "content/board_framing.h"
#include "content/world_pinned_ui.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace bs::content {
namespace {

// Tubes may lean this far from upright at the sides of the screen; the view narrows to keep it so.
constexpr float kMaxLeanDegrees = 3;
// Room kept between the board and the controls, as a fraction of the screen's height.
constexpr float kBreathingRoom = 0.015f;

bool anchoredAt(const UiRect& r, float y) { return r.anchorMin.y == y && r.anchorMax.y == y; }

}  // namespace

FreeArea playFreeArea(const SceneObject* canvas, const SceneObject* banner, const SceneObject* overlay, int width,
                      int height) {
    FreeArea area{0, float(height)};
    const float middle = float(height) * 0.5f;
    Rect r;
    // The play screen's controls are boxes pinned to the top edge; full-screen panels stretch and
    // the marks that follow the board are pinned to it, not to the edge.
    if (canvas)
        for (const SceneObject* child : canvas->children()) {
            const UiRect* rect = child->getComponent<UiRect>();
            if (!child->activeSelf() || !rect || !anchoredAt(*rect, 0) || child->getComponent<WorldPinnedUi>()) continue;
            if (uiScreenRect(*child, width, height, r) && r.y + r.h < middle) area.top = std::max(area.top, r.y + r.h);
        }
    if (banner && uiScreenRect(*banner, width, height, r) && r.y > middle) area.bottom = std::min(area.bottom, r.y);
    // A caption over the board (the tutorial's) keeps its own half of the screen clear.
    if (overlay && overlay->activeInHierarchy())
        for (const SceneObject* child : overlay->children()) {
            if (!child->activeSelf() || child->getComponent<WorldPinnedUi>() || !uiScreenRect(*child, width, height, r))
                continue;
            if (r.y + r.h * 0.5f > middle) area.bottom = std::min(area.bottom, r.y);
            else area.top = std::max(area.top, r.y + r.h);
        }
    return area;
}

void BoardCameraRig::onStart() {
    const Scene& scene = object().scene();
    canvas_ = scene.findIncludingInactive("Canvas");
    frame();
}

LevelManager* BoardCameraRig::shownBoard() const {
    if (!gm) return nullptr;
    if (LevelManager* level = gm->levelManager()) return level;
    // The first run shows the tutorial's own board instead of a level.
    SceneObject* tutorial = gm->TutorialLevel.get();
    return tutorial && tutorial->activeInHierarchy() ? tutorial->getComponent<LevelManager>() : nullptr;
}

FreeArea BoardCameraRig::freeArea() const {
    const Engine& e = engine();
    return playFreeArea(canvas_.get(), banner.get(), gm ? gm->UITutorial.get() : nullptr, e.screenWidth(),
                        e.screenHeight());
}

void BoardCameraRig::onUpdate() {
    // A cheap test each frame; the fit itself runs only when the board or the screen changed.
    const Engine& e = engine();
    LevelManager* level = shownBoard();
    const size_t count = level ? level->buckets.size() : 0;
    const FreeArea area = freeArea();
    const bool moved = std::fabs(area.top - framedArea_.top) > 0.5f || std::fabs(area.bottom - framedArea_.bottom) > 0.5f;
    if (level != framedLevel_.get() || count != framedBuckets_ || e.screenWidth() != framedWidth_ ||
        e.screenHeight() != framedHeight_ || moved)
        frame();
}

void BoardCameraRig::frame() {
    const Engine& e = engine();
    LevelManager* level = shownBoard();
    std::vector<Vec3> bases;
    if (level)
        for (const Ref<Bucket>& b : level->buckets)
            if (b) bases.push_back(b->object().position());
    const float height = float(e.screenHeight());
    const float aspect = height > 0 ? float(e.screenWidth()) / height : 0;
    const FreeArea area = freeArea();
    FramingOptions options;
    options.maxLeanDegrees = kMaxLeanDegrees;
    if (height > 0 && area.bottom > area.top) {
        options.marginTop = std::clamp(area.top / height + kBreathingRoom, 0.0f, 0.45f);
        options.marginBottom = std::clamp((height - area.bottom) / height + kBreathingRoom, 0.0f, 0.45f);
    }
    const BoardCamera view = frameBoard(bases, aspect, options);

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
    framedArea_ = area;
}

}  // namespace bs::content
