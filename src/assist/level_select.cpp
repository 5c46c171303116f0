/*
 * Runs a paged grid of level tiles, from opening it to starting the chosen level. Open builds the
 * tiles once, shows the saved level's page, colours the tiles and scrolls to the right row.
 * PressTile notes where a press began, and onUpdate turns the movement that follows into a scroll,
 * a glide or a choice. Choose sets the replay request and reloads the scene, where GameManager
 * reads it. Every scroll change goes through scrollTo, so its limits hold for drags, glides and
 * page changes alike.
 */
#include "assist/level_select.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "app/game_manager.h"
#include "assist/level_stars.h"
#include "assist/replay_request.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "progress/preference_keys.h"
#include "progress/saved_values.h"

namespace bs {

namespace {
constexpr float kDragStart = 12;       // reference pixels of travel before a press is a drag
constexpr float kFlingDecay = 4.0f;    // per second: the glide slows to a stop in about a second
constexpr Color kFinished{0.16f, 0.62f, 0.32f, 1};
constexpr Color kCurrent{0.98f, 0.74f, 0.16f, 1};
constexpr Color kLocked{0.20f, 0.24f, 0.33f, 1};
constexpr Color kReplaying{0.40f, 0.55f, 0.95f, 1};

std::string starText(int32_t stars) {
    std::string s;
    for (int i = 0; i < stars; ++i) s += "\xE2\x98\x85";  // U+2605
    return s;
}
}  // namespace

LevelSelect::LevelSelect() {
    defineOperation("Open", [this] { Open(); });
    defineOperation("Close", [this] { Close(); });
    defineOperation("NextPage", [this] { NextPage(); });
    defineOperation("PrevPage", [this] { PrevPage(); });
}

int32_t LevelSelect::currentLevel() const { return savedValue(engine().prefs(), prefkeys::kLevel, 0); }

void LevelSelect::Open() {
    SceneObject* s = screen.get();
    if (!s) return;
    s->setActive(true);
    // The member is emptied before the builder runs, so later openings build nothing. The tiles
    // must exist before refreshTiles colours them.
    if (buildTiles) std::exchange(buildTiles, nullptr)();
    // After the last level the saved index is kLevelCount, one past the last tile; the clamp then
    // opens the last page.
    const int32_t current = std::clamp(currentLevel(), 0, prefkeys::kLevelCount - 1);
    showPage(current / kLevelsPerPage);
    refreshTiles();
    // The current level's row in view.
    const int32_t row = (current % kLevelsPerPage) / kColumns;
    // This must follow showPage, which sets the scroll back to 0. With the default height, level
    // 200 is on page 1 in row 8: 8 * 166 - 650 + 150 = 828, which puts the tile just above the
    // middle of the window.
    scrollTo(float(row) * (kTile + kGap) - viewHeight / 2 + kTile);
}

void LevelSelect::Close() {
    if (SceneObject* s = screen.get()) s->setActive(false);
    // Forgetting the press keeps a later release from choosing a tile on a screen that was closed
    // and reopened.
    pressedTile_ = -1;
    dragging_ = false;
}

void LevelSelect::showPage(int32_t page) {
    // The clamp makes NextPage on the last page and PrevPage on the first stay where they are.
    page_ = std::clamp(page, 0, kPages - 1);
    for (size_t i = 0; i < grids.size(); ++i)
        if (SceneObject* g = grids[i].get()) g->setActive(int32_t(i) == page_);
    if (TextLabel* c = pageCaption.get())
        c->text = "Levels " + std::to_string(page_ * kLevelsPerPage + 1) + "\xE2\x80\x93" +
                  std::to_string((page_ + 1) * kLevelsPerPage);
    velocity_ = 0;
    scrollTo(0);
}

void LevelSelect::refreshTiles() {
    const int32_t current = currentLevel();
    const int32_t replaying = replayedLevel(engine());
    const PreferenceStore& prefs = engine().prefs();
    for (int32_t level = 0; level < int32_t(tileImages.size()); ++level) {
        Image* image = tileImages[size_t(level)].get();
        // The order of the tests matters: a replayed level is also below the current one, so it
        // must be tested first to get its own colour.
        if (image) image->color = level == replaying ? kReplaying : level < current ? kFinished : level == current ? kCurrent : kLocked;
        if (TextLabel* stars = size_t(level) < tileStars.size() ? tileStars[size_t(level)].get() : nullptr)
            stars->text = level < current ? starText(bestStars(prefs, level)) : "";
    }
}

// The last row has no gap beneath it, hence the single kGap taken off. With the default height, 25
// rows give 25 * 166 - 16 - 1300 = 2834.
float LevelSelect::maxScroll() const {
    const int32_t rows = (kLevelsPerPage + kColumns - 1) / kColumns;
    return std::max(0.0f, float(rows) * (kTile + kGap) - kGap - viewHeight);
}

void LevelSelect::scrollTo(float y) {
    scroll_ = std::clamp(y, 0.0f, maxScroll());
    for (const Ref<SceneObject>& g : grids)
        if (SceneObject* grid = g.get())
            if (UiRect* r = grid->getComponent<UiRect>()) {
                // The height is taken before either edge moves, so the grid shifts without being
                // resized. Hidden pages are moved too.
                const float h = r->offsetMax.y - r->offsetMin.y;
                r->offsetMin.y = -scroll_;
                r->offsetMax.y = -scroll_ + h;
            }
}

float LevelSelect::toReference(float screenPixels) const {
    const float s = uiScale(engine().screenWidth(), engine().screenHeight());
    return s > 0 ? screenPixels / s : screenPixels;
}

// Starts a press on a tile and ends any glide. The frame number tells onUpdate that this press has
// already been dealt with.
void LevelSelect::PressTile(int32_t level) {
    pressedTile_ = level;
    pressedFrame_ = engine().frame();
    pressAt_ = lastPointer_ = engine().input().pointer();
    travelled_ = 0;
    dragging_ = false;
    velocity_ = 0;
}

void LevelSelect::onUpdate() {
    const SceneObject* s = screen.get();
    if (!s || !s->activeInHierarchy()) return;
    const Input& input = engine().input();
    const float dt = engine().deltaTime();
    // Without the frame test, a press that PressTile recorded earlier in the same frame would be
    // taken for one between tiles, and its tile would be forgotten.
    if (input.keyDown("Fire1") && engine().frame() != pressedFrame_) {
        // A press between tiles starts a drag too.
        pressedTile_ = -1;
        pressAt_ = lastPointer_ = input.pointer();
        travelled_ = 0;
        velocity_ = 0;
        dragging_ = false;
    }
    if (input.keyHeld("Fire1")) {
        const Vec2 p = input.pointer();
        const float dy = toReference(p.y - lastPointer_.y);
        // Distance is summed without its sign, so 7 pixels up and 7 back down make 14, which is
        // past kDragStart and counts as a drag.
        travelled_ += std::fabs(dy);
        if (travelled_ > kDragStart) dragging_ = true;
        if (dragging_) {
            scrollTo(scroll_ - dy);
            // Holding the pointer still sets the speed to 0, so a pause before letting go leaves
            // no glide. A frame with no elapsed time keeps the previous speed instead of dividing
            // by zero.
            if (dt > 0) velocity_ = -dy / dt;
        }
        lastPointer_ = p;
    } else if (velocity_ != 0) {
        scrollTo(scroll_ + velocity_ * dt);
        // The exponential makes the slowing independent of the frame rate: after 0.25 s about 37 %
        // of the speed is left, in however many steps.
        velocity_ *= std::exp(-kFlingDecay * dt);
        if (std::fabs(velocity_) < 20 || scroll_ <= 0 || scroll_ >= maxScroll()) velocity_ = 0;
    }
    if (input.keyUp("Fire1")) {
        // The choice is read before the press state is cleared, and the state is cleared before
        // Choose, which may close the screen or load a scene.
        const int32_t chosen = dragging_ ? -1 : pressedTile_;
        pressedTile_ = -1;
        dragging_ = false;
        if (chosen >= 0) Choose(chosen);
    }
}

void LevelSelect::Choose(int32_t level) {
    const int32_t current = currentLevel();
    if (level < 0 || level > current || level >= prefkeys::kLevelCount) return;  // locked
    ReplayRequest& replay = replayRequestOf(engine());
    const int32_t was = replay.level;
    // A value of -1 means no replay, so the new scene falls back to the saved level.
    replay.level = level < current ? level : -1;
    // Only going from no replay to no replay can skip the reload. Picking the current level during
    // a replay changes the request to -1 and reloads, and picking the replayed level again
    // restarts it.
    if (replay.level == was && replay.level < 0) {
        // The current level, already on the board: nothing to reload.
        Close();
        return;
    }
    engine().loadScene(0);
}

}  // namespace bs
