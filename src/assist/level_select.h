// The level select: all 600 levels, a page per container of 150, each tile with the level's best
// stars, the current level highlighted and the levels after it locked. The grid scrolls with a drag
// and keeps gliding after a fling. A tile is chosen when the press that began on it is let go
// without dragging; a finished level is then replayed (ReplayRequest), the current one just played.
#pragma once

#include <functional>

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class GameManager;
class SceneObject;
class TextLabel;
class Image;

class LevelSelect : public Component {
public:
    LevelSelect();

    static constexpr int32_t kLevelsPerPage = 150;
    static constexpr int32_t kPages = 4;
    static constexpr int32_t kColumns = 6;
    static constexpr float kTile = 150;  // reference pixels: 54 CSS px on a 390-px-wide phone
    static constexpr float kGap = 16;

    Ref<GameManager> gm;
    Ref<SceneObject> screen;                  // the panel, hidden until opened
    std::vector<Ref<SceneObject>> grids;      // one per page; its y offset is the scroll
    std::vector<Ref<Image>> tileImages;       // 600, by level
    std::vector<Ref<TextLabel>> tileStars;    // 600, by level
    Ref<TextLabel> pageCaption;
    float viewHeight = 1300;                  // reference pixels of the grid's window
    // Makes the 600 tiles (filling tileImages and tileStars), run the first time the screen opens:
    // a scene that never shows the level select carries none of its controls from frame to frame.
    std::function<void()> buildTiles;

    void Open();
    void Close();
    void NextPage() { showPage(page_ + 1); }
    void PrevPage() { showPage(page_ - 1); }
    // A tile's press: remembered, and chosen when the press ends without a drag.
    void PressTile(int32_t level);
    void Choose(int32_t level);

    void onUpdate() override;

    int32_t page() const { return page_; }
    float scroll() const { return scroll_; }
    int32_t currentLevel() const;

    const char* kindName() const override { return "LevelSelect"; }

private:
    void showPage(int32_t page);
    void refreshTiles();
    void scrollTo(float y);
    float maxScroll() const;
    float toReference(float screenPixels) const;

    int32_t page_ = 0;
    float scroll_ = 0;
    float velocity_ = 0;  // reference pixels per second, after a fling
    bool dragging_ = false;
    Vec2 pressAt_{}, lastPointer_{};
    float travelled_ = 0;
    int32_t pressedTile_ = -1;
    uint64_t pressedFrame_ = 0;
};

}  // namespace bs
