// The play screen: level caption top centre, coin balance top right with the themes button under
// it, the restart button under the settings gear top left and the skip-level offer under that, all over the backdrop and clear of the
// board; sized in reference pixels of the
// window's height, so they keep clear of each other from a 1:2 portrait window to a 2:1 landscape one.
#include "content/screens.h"

#include "app/game_manager.h"
#include "content/save_problem_notice.h"
#include "content/ui_builders.h"
#include "platform/scene.h"
#include "presentation/button_pulse.h"

namespace bs::content {

Screens buildScreens(Scene& scene, GameManager& gm) {
    Screens s;
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<UiRect>().stretch();
    s.canvas = &canvas;

    // Below the coin pill (which ends 115 from the top), so the two never meet on a narrow window;
    // on a pill of its own, since the water behind it changes colour from level to level.
    Image& levelBack = placed(scene, "LevelStringPill", canvas, {0.5f, 0}, {0, 185}, {300, 150}).addComponent<Image>();
    levelBack.color = kHudPillColor;
    levelBack.cornerRadius = 40;
    s.levelString = &label(scene, "LevelString", canvas, {0.5f, 0}, {0, 185}, {400, 130}, "Level \n001/600", 60);
    s.userCoin = &coinBalance(scene, "UserCoin", canvas);

    // Every control is at least 150 reference pixels each way (44 CSS pixels on a 320 x 568 phone),
    // two to a row beside the level caption, so that they end above the board's lifted balls.
    Button& restart = button(scene, "restartButton", canvas, {0, 0}, {285, 95}, {210, 150}, "Restart", kQuietButtonColor, 42);
    restart.addAction(gm.object(), "LevelRestart");
    s.restartButton = &restart.object();
    Button& themes = button(scene, "themesButton", canvas, {1, 0}, {-110, 205}, {190, 150}, "Themes", kQuietButtonColor, 40);
    themes.addAction(gm.object(), "ThemeSelection");
    s.themesButton = &themes.object();
    buildSaveProblemNotice(scene, canvas);

    // Skip the level for a rewarded ad: under Restart, hidden until a rewarded ad has loaded
    // (EnableRewardedButtons), pulsing gently while it is up.
    Button& skip = button(scene, "buttonSkip", canvas, {0, 0}, {140, 425}, {240, 150}, "Skip level", kOfferColor, 40);
    skip.addAction(gm.object(), "WatchVideoAndSkipLevel");
    skip.object().addComponent<ButtonPulse>();
    adMark(scene, "buttonSkipAdMark", skip.object());
    skip.object().setActive(false);
    gm.buttonSkip = &skip.object();

    // The tutorial overlay only shows a hint: the tutorial board plays itself underneath.
    SceneObject& tutorial = uiObject(scene, "UITutorial", canvas);
    tutorial.getComponent<UiRect>()->stretch();
    tutorial.setActive(false);
    s.uiTutorial = &tutorial;
    // It stands on the white floor: dark ink reads there, white would not. The board plays itself
    // and takes no tap, so the caption says what the hand shows rather than asking for taps; the
    // player's own first board then gets the hand on its first move (FirstMoveHand).
    TextLabel& hint = label(scene, "TutorialHint", tutorial, {0.5f, 0.85f}, {0, 0}, {900, 230},
                            "Watch: lift the top ball,\nthen drop it on its colour\nor into an empty tube.", 52);
    hint.color = {0.07f, 0.16f, 0.33f, 1};

    SceneObject& damaged = panel(scene, "LevelDataDamaged", canvas);
    s.levelDataDamaged = &damaged;
    label(scene, "LevelDataDamagedText", damaged, {0.5f, 0.5f}, {0, 0}, {900, 200}, "Level data is damaged", 64);
    return s;
}

}  // namespace bs::content
