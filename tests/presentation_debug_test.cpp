// The development scene: the pointer probe's events, the theme overlay's notification, and that
// the scene leaves the saved progress alone.
#include "game_test_support.h"

#include "content/debug_scene.h"
#include "presentation/test_theme_change.h"

namespace bs::test {
namespace {

// Runs the development scene on a headless host and checks what it logs, that it leaves the
// preference store empty, and how its theme overlay notifies listeners. The fixture boots the
// scene and steps one frame, so the objects are there before a test looks them up. Tests turn an
// object's world position into screen pixels, feed pointer events to the engine and step a frame
// after each. They then read the shared log, which the fixture drains before booting.
struct DebugScene {
    DebugScene() {
        log().take();
        host = std::make_unique<HeadlessHost>(60, &store);
        GameBoot boot;
        boot.scene = content::kDebugScene;
        bootGame(host->engine(), boot);
        host->frames(1);
    }
    Vec2 screenPointOf(const std::string& name) {
        Scene& scene = host->engine().scene();
        float x = -1, y = -1;
        scene.findComponent<Camera>()->worldToScreen(scene.find(name)->position(), host->engine().screenWidth(),
                                                     host->engine().screenHeight(), x, y);
        return {x, y};
    }
    std::vector<std::string> logged() {
        std::vector<std::string> out;
        for (const LogLine& l : log().take()) out.push_back(l.text);
        return out;
    }
    // Declared before host, which receives its address, so it is destroyed after host.
    MemoryPreferenceStore store;
    std::unique_ptr<HeadlessHost> host;
};

TEST(DebugScene, ProbeLogsPointerEventsAndTheRayHit) {
    DebugScene d;
    const Vec2 ball = d.screenPointOf("HitTest");
    d.host->engine().movePointer(ball.x, ball.y);
    d.host->frames(1);
    d.host->engine().pressPointer(ball.x, ball.y);
    d.host->frames(1);
    d.host->engine().releasePointer(ball.x, ball.y);
    d.host->frames(1);
    // The corner pixel lies off the ball, which produces the leaving line without another hit.
    d.host->engine().movePointer(1, 1);
    d.host->frames(1);
    EXPECT_EQ(d.logged(), (std::vector<std::string>{"HitTest: pointer entered HitTest", "Hit something!",
                                                   "HitTest: pointer pressed on HitTest",
                                                   "HitTest: pointer released on HitTest", "Hit something!",
                                                   "HitTest: pointer left HitTest"}));
    EXPECT_TRUE(d.store.all().empty()) << "the development scene touches no saved progress";
}

TEST(DebugScene, ThemeOverlayRaisesItsNotification) {
    DebugScene d;
    TestThemeChange* overlay = d.host->engine().scene().findComponent<TestThemeChange>();
    ASSERT_NE(overlay, nullptr);
    overlay->OnButtonClick();  // nobody listens: nothing happens
    int raised = 0;
    overlay->themeChanged.push_back([&] { ++raised; });
    // "ball 1" along the bottom left of the screen.
    const EngineHost& e = d.host->engine();
    // The overlay handles this press itself and raises once; the direct call below raises again,
    // giving 2. The earlier call had no listener to count it.
    d.host->engine().pressPointer(60, float(e.screenHeight()) - 100);
    d.host->frames(1);
    overlay->OnButtonClick();
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace bs::test
