/*
 * Checks who receives a press when several things lie under the pointer, using simulated taps and
 * host events on a headless engine. The fixture builds one scene, plays frame 1 and empties the
 * journal, so the first tap of a test is handled in frame 2. Each tap is followed by a played
 * frame, because presses are dispatched to components during a frame. Immediate-mode gui comes
 * first, then screen buttons, then colliders.
 */
#include <gtest/gtest.h>

#include "engine/host_event.h"
#include "engine_test_support.h"
#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/render_components.h"
#include "platform/widgets.h"

namespace bs {
namespace {

using test::journal;
using test::Recorder;

// Two boxes on the camera's axis, the near one in front; a button at the top of the screen.
struct InputFixture : ::testing::Test {
    HeadlessHost host;
    // Refers to the engine inside host, so host must stay declared above it: members are
    // initialised in declaration order.
    EngineHost& engine = host.engine();
    void SetUp() override {
        journal().clear();
        engine.setSceneBuilder(0, [](Scene& s) {
            SceneObject& cam = s.createObject("camera");
            cam.setLocalPosition({0, 0, 10});
            cam.addComponent<Camera>();
            // The camera stands at z = 10, so near is 10 units away and far is 15. Far is made
            // first, so taking the first box made would give the wrong one. The collider sits on a
            // child without a Recorder: a press is noted only if it is passed up to the box.
            for (auto [name, z] : {std::pair{"far", -5.0f}, std::pair{"near", 0.0f}}) {
                SceneObject& box = s.createObject(name);
                box.setLocalPosition({0, 0, z});
                box.addComponent<Recorder>(name);
                SceneObject& tube = s.createObject(std::string(name) + "_tube", &box);
                tube.addComponent<BoxCollider>();
            }
            SceneObject& button = s.createObject("button");
            button.addComponent<UiRect>().place({0.5f, 0}, {0, 100}, {400, 200});
            // The target is looked up and dereferenced during the build, so the boxes must be made
            // before the button.
            button.addComponent<Button>().addAction(*s.findIncludingInactive("near"), "Ping");
        });
        engine.launch();
        host.frames(1);
        journal().clear();
    }
};

TEST_F(InputFixture, APressReachesTheNearestColliderAndBubblesToItsParent) {
    host.tapAt(540, 960);
    host.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"near.press"}));
    engine.scene().find("near")->setActive(false);
    host.tapAt(540, 960);
    host.frames(1);
    // Only the last entry is compared, since hiding near has added its disable line too.
    EXPECT_EQ(journal().back(), "far.press");
}

// Every host hands its window's or page's events to the engine through deliver(): each kind lands
// where the engine's own calls put it, and a quit is left to the host.
TEST_F(InputFixture, HostEventsReachTheEngineAsItsOwnCalls) {
    deliver(engine, {HostEvent::Type::PointerMove, 30, 40, {}});
    EXPECT_EQ(engine.input().pointer().x, 30);
    EXPECT_EQ(engine.input().pointer().y, 40);
    deliver(engine, {HostEvent::Type::KeyDown, 0, 0, "Space"});
    EXPECT_TRUE(engine.input().keyHeld("Space"));
    deliver(engine, {HostEvent::Type::KeyUp, 0, 0, "Space"});
    EXPECT_FALSE(engine.input().keyHeld("Space"));
    deliver(engine, {HostEvent::Type::Resized, 800, 600, {}});
    EXPECT_EQ(engine.screenWidth(), 800);
    EXPECT_EQ(engine.screenHeight(), 600);
    // Restores the size at which 540, 960 is the middle of the screen, which the press below
    // relies on.
    deliver(engine, {HostEvent::Type::Resized, 1080, 1920, {}});
    deliver(engine, {HostEvent::Type::Quit, 0, 0, {}});
    EXPECT_EQ(engine.screenWidth(), 1080);

    deliver(engine, {HostEvent::Type::PointerDown, 540, 960, {}});
    EXPECT_TRUE(engine.input().keyHeld("Fire1"));
    host.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"near.press"}));
    deliver(engine, {HostEvent::Type::PointerUp, 540, 960, {}});
    EXPECT_FALSE(engine.input().keyHeld("Fire1"));
}

TEST_F(InputFixture, UiButtonsTakePressesBeforeTheWorld) {
    host.tapAt(540, 100);
    host.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"near.Ping@2"}));
    engine.scene().find("button")->getComponent<Button>()->interactable = false;
    host.tapAt(540, 100);
    host.frames(1);
    EXPECT_EQ(journal().size(), 1u);  // a button that cannot be pressed still covers what is behind it
}

TEST_F(InputFixture, ImmediateModeButtonsComeFirst) {
    struct Dev : Component {
        int pressed = 0;
        void onGui(Gui& gui) override {
            // The area contains 540, 100, a point that also lies on the fixture's button, so the
            // empty journal below shows that the press went no further.
            if (gui.button({0, 0, 1080, 400}, "init")) ++pressed;
        }
    };
    Dev& dev = engine.scene().createObject("dev").addComponent<Dev>();
    host.frames(1);
    host.tapAt(540, 100);
    host.frames(1);
    EXPECT_EQ(dev.pressed, 1);
    EXPECT_TRUE(journal().empty());
    DrawList list;
    engine.buildDrawList(list);
    EXPECT_FALSE(list.ui.empty());
}

TEST_F(InputFixture, CameraProjectionAndRayAgree) {
    Camera* cam = engine.scene().findComponent<Camera>();
    float x = 0, y = 0;
    ASSERT_TRUE(cam->worldToScreen({1, 1, 0}, 1080, 1920, x, y));
    Vec3 origin, dir;
    cam->screenRay(x, y, 1080, 1920, origin, dir);
    // Follows the ray to the plane z = 0, where the projected point lies. Dividing by dir.z makes
    // the result independent of the length of dir.
    const Vec3 atPlane = origin + dir * ((0 - origin.z) / dir.z);
    EXPECT_NEAR(atPlane.x, 1, 1e-3);
    EXPECT_NEAR(atPlane.y, 1, 1e-3);
}

}  // namespace
}  // namespace bs
