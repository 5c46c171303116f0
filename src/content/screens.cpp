#include "content/screens.h"

#include "platform/scene.h"
#include "platform/widgets.h"

namespace bs::content {

namespace {

constexpr Color kPanelColor{0.05f, 0.09f, 0.16f, 0.82f};
constexpr Color kCoinColor{1.0f, 0.84f, 0.25f, 1};
constexpr Color kInkColor{0.07f, 0.16f, 0.33f, 1};  // text on the floor

SceneObject& uiObject(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<UiRect>();
    return o;
}

TextLabel& label(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
                 const std::string& text, float fontSize) {
    SceneObject& o = uiObject(scene, name, parent);
    o.getComponent<UiRect>()->place(anchor, center, size);
    TextLabel& t = o.addComponent<TextLabel>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

// A full-screen panel that keeps presses from reaching the board behind it.
SceneObject& panel(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& o = uiObject(scene, name, parent);
    o.getComponent<UiRect>()->stretch();
    Image& backdrop = o.addComponent<Image>();
    backdrop.color = kPanelColor;
    backdrop.blocksPresses = true;
    o.setActive(false);
    return o;
}

// The rounded backdrop with a coin that the coin balance stands on, top right.
void coinPill(Scene& scene, SceneObject& parent) {
    SceneObject& pill = uiObject(scene, "CoinPill", parent);
    pill.getComponent<UiRect>()->place({1, 0}, {-175, 90}, {280, 96});
    Image& back = pill.addComponent<Image>();
    back.color = {0.08f, 0.22f, 0.42f, 0.55f};
    back.cornerRadius = 48;
    SceneObject& icon = uiObject(scene, "CoinIcon", pill);
    icon.getComponent<UiRect>()->place({0, 0.5f}, {48, 0}, {72, 72});
    icon.addComponent<Image>().sprite = "coin";
}

// The coin balance, top right on its pill.
TextLabel& coinBalance(Scene& scene, const std::string& name, SceneObject& parent) {
    coinPill(scene, parent);
    TextLabel& coin = label(scene, name, parent, {1, 0}, {-165, 90}, {240, 80}, "0", 56);
    coin.color = kCoinColor;
    coin.align = TextAlign::Right;
    return coin;
}

}  // namespace

Screens buildScreens(Scene& scene) {
    Screens s;
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<UiRect>().stretch();

    s.levelString = &label(scene, "LevelString", canvas, {0.5f, 0}, {0, 150}, {600, 170}, "Level \n001/600", 60);
    s.userCoin = &coinBalance(scene, "UserCoin", canvas);

    SceneObject& next = panel(scene, "UiNextLevel", canvas);
    s.uiNextLevel = &next;
    s.levelStringEndUI = &label(scene, "LevelStringEndUI", next, {0.5f, 0.3f}, {0, 0}, {800, 300}, "", 80);
    s.textNextLevel = &label(scene, "textNextLevel", next, {0.5f, 0.8f}, {0, 0}, {600, 120}, "Next Level", 60);
    s.textNextLevel2 = &label(scene, "textNextLevel2", next, {0.5f, 0.9f}, {0, 0}, {600, 100}, "Next Level", 48);

    SceneObject& finished = panel(scene, "UiAllLevelsFinished", canvas);
    s.uiAllLevelsFinished = &finished;
    label(scene, "AllLevelsFinishedText", finished, {0.5f, 0.45f}, {0, 0}, {900, 400},
          "You have finished\nall 600 levels!\n\nNew levels are coming.", 64);

    // The tutorial overlay only shows a hint: the tutorial board plays itself underneath.
    SceneObject& tutorial = uiObject(scene, "UITutorial", canvas);
    tutorial.getComponent<UiRect>()->stretch();
    tutorial.setActive(false);
    s.uiTutorial = &tutorial;
    // It stands on the white floor: dark ink reads there, white would not.
    TextLabel& hint = label(scene, "TutorialHint", tutorial, {0.5f, 0.85f}, {0, 0}, {900, 200},
                            "Tap a tube to lift its top ball,\nthen tap a tube to drop it.", 52);
    hint.color = kInkColor;

    SceneObject& themes = panel(scene, "UiThemes", canvas);
    s.uiThemes = &themes;
    s.coinThemeText = &coinBalance(scene, "coinThemeText", themes);

    SceneObject& damaged = panel(scene, "LevelDataDamaged", canvas);
    s.levelDataDamaged = &damaged;
    label(scene, "LevelDataDamagedText", damaged, {0.5f, 0.5f}, {0, 0}, {900, 200}, "Level data is damaged", 64);
    return s;
}

}  // namespace bs::content
