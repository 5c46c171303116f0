// The UI inside the screen's insets (a phone's status bar and home indicator): the top-level layout
// shrinks to the safe area, presses find the buttons where they are drawn, and a layout for another
// screen size than the engine's has no insets.
#include "game_test_support.h"

#include "platform/widgets.h"

namespace bs::test {
namespace {

Rect rectOf(GameRun& run, const std::string& name) {
    Rect r;
    SceneObject* o = run.engine().scene().findIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    if (o) EXPECT_TRUE(uiScreenRect(*o, run.engine().screenWidth(), run.engine().screenHeight(), r)) << name;
    return r;
}

TEST(UiSafeArea, TopLevelLayoutKeepsInsideTheInsets) {
    GameRun run;
    const int w = run.engine().screenWidth(), h = run.engine().screenHeight();
    const Rect gear = rectOf(run, "SettingsButton");
    const Rect panel = rectOf(run, "UiSettings");
    EXPECT_FLOAT_EQ(panel.y, 0);

    const Engine::ScreenInsets insets{10, 141, 20, 102};
    run.engine().setScreenInsets(insets);
    const Rect inset = rectOf(run, "SettingsButton");
    EXPECT_FLOAT_EQ(inset.y, gear.y + insets.top) << "anchored to the top: moves down by the top inset";
    EXPECT_FLOAT_EQ(inset.x, gear.x + insets.left);
    const Rect safe = rectOf(run, "UiSettings");
    EXPECT_FLOAT_EQ(safe.x, insets.left);
    EXPECT_FLOAT_EQ(safe.y, insets.top);
    EXPECT_FLOAT_EQ(safe.x + safe.w, float(w) - insets.right);
    EXPECT_FLOAT_EQ(safe.y + safe.h, float(h) - insets.bottom);

    // A press where the gear is drawn now opens the settings.
    ASSERT_TRUE(pressOnScreen(*run.host, "SettingsButton"));
    EXPECT_TRUE(run.gm().UiSettings->activeSelf());

    Rect other;
    ASSERT_TRUE(uiScreenRect(*run.engine().scene().find("SettingsButton"), w * 2, h * 2, other));
    EXPECT_FLOAT_EQ(other.y, gear.y * 2) << "another screen size is laid out without the engine's insets";
}

}  // namespace
}  // namespace bs::test
