// Undo sits under Restart and the skip offer, Levels and Hint under Themes, all clear of the board
// and of the floor in front of it; the move counter under Undo. The level select is a full-screen panel: a header with the page's
// range and its arrows, the scrolling grid of 150 tiles under it, a close button at the foot.
#include "content/assist_screens.h"

#include <string>

#include "app/game_manager.h"
#include "assist/level_select.h"
#include "assist/move_history.h"
#include "assist/play_assist.h"
#include "content/ui_builders.h"
#include "content/world_pinned_ui.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs::content {

namespace {

constexpr Color kMarkColor{1.0f, 0.86f, 0.18f, 1};
constexpr Color kMarkInk{0.08f, 0.10f, 0.20f, 1};

// A gold pill with a dark arrow, outlined in dark ink: it reads over every tube, ball and floor.
SceneObject& hintMark(Scene& scene, const std::string& name, SceneObject& canvas, const std::string& arrow) {
    // The outline is a disc of 120 with radius 60, and the face a disc of 104 with radius 52,
    // which leaves a dark ring (120 - 104) / 2 = 8 wide. The face is a child of the mark, so
    // switching the mark on or off covers the arrow too.
    SceneObject& mark = uiObject(scene, name, canvas);
    WorldPinnedUi& pin = mark.addComponent<WorldPinnedUi>();
    pin.size = {120, 120};
    Image& outline = mark.addComponent<Image>();
    outline.color = kMarkInk;
    outline.cornerRadius = 60;
    SceneObject& face = uiObject(scene, name + "Face", mark);
    face.getComponent<UiRect>()->place({0.5f, 0.5f}, {0, 0}, {104, 104});
    Image& fill = face.addComponent<Image>();
    fill.color = kMarkColor;
    fill.cornerRadius = 52;
    TextLabel& ink = label(scene, name + "Arrow", face, {0.5f, 0.5f}, {0, 4}, {100, 100}, arrow, 80);
    ink.color = kMarkInk;
    mark.setActive(false);
    return mark;
}

std::vector<Ref<Image>> starRow(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, float size) {
    std::vector<Ref<Image>> stars;
    for (int i = 0; i < 3; ++i) {
        // Offsets are centred on the middle star: size 90 gives -103.5, 0 and 103.5, a gap of 15%
        // of the size between neighbours.
        SceneObject& o = placed(scene, name + std::to_string(i + 1), parent, anchor, {(float(i) - 1) * size * 1.15f, 0},
                                {size, size});
        Image& star = o.addComponent<Image>();
        star.sprite = "star";
        // A dull grey, so a star looks unearned until its colour is changed through the returned
        // references.
        star.color = {0.32f, 0.36f, 0.46f, 1};
        stars.push_back(&star);
    }
    return stars;
}

// Creates the screen and stores its changeable parts in `assist`. Title and move text start empty,
// and the Continue button calls back into the object that carries `assist`.
void replayDoneScreen(Scene& scene, SceneObject& canvas, PlayAssist& assist) {
    SceneObject& screen = panel(scene, "UiReplayDone", canvas);
    assist.replayDoneScreen = &screen;
    assist.replayTitle = &label(scene, "replayTitleText", screen, {0.5f, 0.22f}, {0, 0}, {900, 120}, "", 72);
    assist.replayMovesText = &label(scene, "replayMovesText", screen, {0.5f, 0.34f}, {0, 0}, {1000, 80}, "", 52);
    assist.replayStars = starRow(scene, "ReplayStar", screen, {0.5f, 0.45f}, 150);
    label(scene, "replayNote", screen, {0.5f, 0.56f}, {0, 0}, {1000, 70}, "A replay earns stars, not coins.", 40);
    Button& next = button(scene, "continueButton", screen, {0.5f, 0.8f}, {0, 0}, {620, 150}, "Continue", kButtonColor, 64);
    next.addAction(assist.object(), "ContinueAfterReplay");
}

// Lays out the window, one grid per page, and the header and foot. The tiles themselves are left
// to a stored callback, so building the scene does not pay for their many objects.
void levelSelectScreen(Scene& scene, SceneObject& canvas, GameManager& gm, LevelSelect& select) {
    SceneObject& screen = panel(scene, "UiLevels", canvas);
    select.screen = &screen;
    select.gm = &gm;

    // The grid's window: under the header, above the foot.
    constexpr float kTop = 300, kBottom = 260;
    SceneObject& window = uiObject(scene, "LevelGridWindow", screen);
    UiRect& w = *window.getComponent<UiRect>();
    w.anchorMin = {0.5f, 0};
    w.anchorMax = {0.5f, 1};
    // The last column has no gap after it, hence the single gap taken off.
    const float width = LevelSelect::kColumns * (LevelSelect::kTile + LevelSelect::kGap) - LevelSelect::kGap;
    w.offsetMin = {-width / 2, kTop};
    w.offsetMax = {width / 2, -kBottom};
    // Must match the window's offsets: what remains of the canvas height once the header's 300 and
    // the foot's 260 are taken away.
    select.viewHeight = kCanvasHeight - kTop - kBottom;

    // Rounds up so that a partly filled last row counts: 150 tiles in 4 columns would give 153 / 4
    // = 38 rows.
    const int32_t rows = (LevelSelect::kLevelsPerPage + LevelSelect::kColumns - 1) / LevelSelect::kColumns;
    const float gridHeight = rows * (LevelSelect::kTile + LevelSelect::kGap);
    // Each grid hangs from the top of the window and overlaps the others in the same place, so
    // just one page should be active at a time.
    for (int32_t page = 0; page < LevelSelect::kPages; ++page) {
        SceneObject& grid = uiObject(scene, "LevelGrid_" + std::to_string(page), window);
        UiRect& g = *grid.getComponent<UiRect>();
        g.anchorMin = {0, 0};
        g.anchorMax = {1, 0};
        g.offsetMin = {0, 0};
        g.offsetMax = {0, gridHeight};
        select.grids.push_back(&grid);
    }
    // Holds a Ref to the select and looks it up again when called, since the component may be gone
    // by then. The scene is captured by reference and must outlive the callback. Each call appends
    // a full set of tiles, so it should run once.
    select.buildTiles = [&scene, s = Ref<LevelSelect>(&select)] {
        LevelSelect* select = s.get();
        if (!select) return;
        for (int32_t page = 0; page < LevelSelect::kPages; ++page) {
            SceneObject* grid = select->grids[size_t(page)].get();
            if (!grid) continue;
            for (int32_t i = 0; i < LevelSelect::kLevelsPerPage; ++i) {
                const int32_t level = page * LevelSelect::kLevelsPerPage + i;
                // Tiles are placed by their centre, so half a tile is added: column 0 is centred
                // at kTile / 2, and column 1 lies one tile and one gap further right. Rows work
                // the same way with integer division.
                const float x = (i % LevelSelect::kColumns) * (LevelSelect::kTile + LevelSelect::kGap) + LevelSelect::kTile / 2;
                const float y = (i / LevelSelect::kColumns) * (LevelSelect::kTile + LevelSelect::kGap) + LevelSelect::kTile / 2;
                // Levels count from 0 in code and from 1 on the tile, so level 0 shows "1".
                Button& tile = button(scene, "LevelButton_" + std::to_string(level), *grid, {0, 0}, {x, y},
                                      {LevelSelect::kTile, LevelSelect::kTile}, std::to_string(level + 1), kQuietButtonColor, 52);
                // Moves the number up by 18 to make room for the star text, which sits 40 below
                // the centre.
                captionOf(tile).object().getComponent<UiRect>()->place({0.5f, 0.5f}, {0, -18}, {150, 70});
                // Images and star labels are appended in level order, so an index into either list
                // is the level number as long as no grid was skipped above.
                select->tileImages.push_back(tile.object().getComponent<Image>());
                TextLabel& stars = label(scene, "LevelStars_" + std::to_string(level), tile.object(), {0.5f, 0.5f},
                                         {0, 40}, {150, 44}, "", 36);
                stars.color = {1.0f, 0.84f, 0.25f, 1};
                select->tileStars.push_back(&stars);
                // Captures the Ref and the level by value, because the handler outlives both the
                // loop and this callback.
                onPress(tile, [s, level] {
                    if (LevelSelect* l = s.get()) l->PressTile(level);
                });
            }
        }
    };

    // Header and foot after the grid: drawn over the tiles that scroll under them, and taking their presses.
    SceneObject& header = placed(scene, "LevelSelectHeader", screen, {0.5f, 0}, {0, kTop / 2}, {kCanvasWidth * 2, kTop});
    Image& headerBack = header.addComponent<Image>();
    headerBack.color = kPanelColor;
    headerBack.blocksPresses = true;
    select.pageCaption = &label(scene, "levelsPageText", header, {0.5f, 0.5f}, {0, 30}, {600, 90}, "", 60);
    button(scene, "levelsPrevPage", header, {0.5f, 0.5f}, {-400, 30}, {150, 150}, "\xE2\x86\x90", kQuietButtonColor, 70)
        .addAction(select.object(), "PrevPage");
    button(scene, "levelsNextPage", header, {0.5f, 0.5f}, {400, 30}, {150, 150}, "\xE2\x86\x92", kQuietButtonColor, 70)
        .addAction(select.object(), "NextPage");
    // Mirrors the header: centred 130 above the bottom edge and 260 high, it fills the space the
    // window leaves free.
    SceneObject& foot = placed(scene, "LevelSelectFoot", screen, {0.5f, 1}, {0, -kBottom / 2}, {kCanvasWidth * 2, kBottom});
    Image& footBack = foot.addComponent<Image>();
    footBack.color = kPanelColor;
    footBack.blocksPresses = true;
    button(scene, "levelsCloseButton", foot, {0.5f, 0.5f}, {0, -20}, {420, 150}, "Close", kButtonColor, 56)
        .addAction(select.object(), "Close");
}

}  // namespace

// Puts history, assist and level select on one holder object, so the Undo, Hint and Levels buttons
// can all target it by operation name. The level select gets its screen and game manager only in
// buildAssistScreens, which needs the PlayAssist returned here and so has to run second.
PlayAssist& buildAssistControls(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& holder = scene.createObject("PlayAssist");
    MoveHistory& history = holder.addComponent<MoveHistory>();
    history.gm = &gm;
    PlayAssist& assist = holder.addComponent<PlayAssist>();
    assist.gm = &gm;
    assist.history = &history;
    holder.addComponent<LevelSelect>();

    // On a pill: it may stand over the water or the white floor.
    Image& movesBack = placed(scene, "movesLabelPill", canvas, {0, 0}, {300, 225}, {180, 60}).addComponent<Image>();
    movesBack.color = kHudPillColor;
    movesBack.cornerRadius = 30;
    assist.movesLabel = &label(scene, "movesLabel", canvas, {0, 0}, {300, 225}, {180, 56}, "Moves 0", 36);
    Button& undo = button(scene, "undoButton", canvas, {0, 0}, {110, 260}, {180, 150}, "Undo", kQuietButtonColor, 40);
    undo.addAction(holder, "Undo");
    Button& hint = button(scene, "hintButton", canvas, {1, 0}, {-110, 370}, {180, 150}, "Hint", kQuietButtonColor, 40);
    hint.addAction(holder, "Hint");
    Button& levels = button(scene, "levelsButton", canvas, {1, 0}, {-300, 205}, {170, 150}, "Levels", kQuietButtonColor, 40);
    levels.addAction(holder, "Open");
    // The marks come after the buttons on the canvas, so they are drawn above them; both start
    // hidden.
    assist.sourceMark = &hintMark(scene, "hintSourceMark", canvas, "\xE2\x86\x91");
    assist.targetMark = &hintMark(scene, "hintTargetMark", canvas, "\xE2\x86\x93");
    return assist;
}

void buildAssistScreens(Scene& scene, SceneObject& canvas, GameManager& gm, PlayAssist& assist) {
    // The ordinary completion screen: the moves against the best possible, and the stars, between
    // the level caption and the reward bar.
    if (SceneObject* completion = gm.UiNextLevel.get()) {
        assist.completionMovesText =
            &label(scene, "completionMovesText", *completion, {0.5f, 0.285f}, {0, 0}, {1000, 64}, "", 46);
        assist.completionStars = starRow(scene, "CompletionStar", *completion, {0.5f, 0.335f}, 90);
    }
    replayDoneScreen(scene, canvas, assist);
    // Finds the component that buildAssistControls added to the same holder, which saves passing
    // it between the two calls.
    LevelSelect* select = assist.object().getComponent<LevelSelect>();
    if (select) levelSelectScreen(scene, canvas, gm, *select);
}

}  // namespace bs::content
