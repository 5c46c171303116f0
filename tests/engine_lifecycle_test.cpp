/*
 * Follows objects from creation to destruction and across a scene reload, mostly by comparing the
 * order of calls that Recorder writes to the journal. launch() builds the scene and makes the
 * create and enable calls, while start calls wait for the first played frame. Scene loads and
 * posted work are also held until a frame is played, so the tests check the state both before and
 * after host.frames(1). The fixture leaves launching to each test, because each needs its own
 * builder.
 */
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/engine.h"

namespace bs {
namespace {

using test::journal;
using test::Recorder;

struct EngineFixture : ::testing::Test {
    HeadlessHost host;
    EngineHost& engine = host.engine();
    void SetUp() override { journal().clear(); }
};

TEST_F(EngineFixture, EveryCreationOfASceneRunsBeforeAnyStart) {
    engine.setSceneBuilder(0, [](Scene& s) {
        s.createObject("a").addComponent<Recorder>("a");
        s.createObject("b").addComponent<Recorder>("b");
    });
    engine.launch();
    // Both creations come before either enable: the engine goes through the whole scene once per
    // stage, not object by object.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable"}));
    host.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable", "a.start", "b.start"}));
}

TEST_F(EngineFixture, ObjectsMadeDuringAStartStartBeforeTheFirstUpdate) {
    struct Spawner : Component {
        Recorder* made = nullptr;
        void onStart() override { made = &object().scene().createObject("child").addComponent<Recorder>("child"); }
    };
    Spawner* spawner = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) { spawner = &s.createObject("spawner").addComponent<Spawner>(); });
    engine.launch();
    host.frames(1);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_TRUE(spawner->made->started());
    // One frame was enough for the child to be made, started and updated, so an object made in a
    // start call does not wait for the next frame.
    EXPECT_EQ(spawner->made->updates, 1);
}

TEST_F(EngineFixture, InactiveObjectsAreMadeWhenFirstActivated) {
    SceneObject* hidden = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) {
        hidden = &s.createObject("hidden");
        hidden->addComponent<Recorder>("h");
        // The component was added while the object was still active, yet nothing is journalled:
        // create calls are not made inside addComponent during a build, so hiding the object
        // before the builder returns is early enough.
        hidden->setActive(false);
    });
    engine.launch();
    host.frames(2);
    EXPECT_TRUE(journal().empty());
    hidden->setActive(true);
    // Both calls are made inside setActive(true), before any frame is played; only the start waits
    // for the next frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"h.create", "h.enable"}));
    host.frames(1);
    EXPECT_EQ(journal().back(), "h.start");
    hidden->setActive(false);
    EXPECT_EQ(journal().back(), "h.disable");
}

TEST_F(EngineFixture, DestroyIsImmediateAndReferencesReadNull) {
    SceneObject* parent = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) {
        parent = &s.createObject("parent");
        SceneObject& child = s.createObject("kid", parent);
        child.addComponent<Recorder>("kid");
    });
    engine.launch();
    host.frames(1);
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> kidRef(engine.scene().find("kid")->getComponent<Recorder>());
    ASSERT_TRUE(parentRef && kidRef);
    // Only the parent is named, but the child goes with it, so a plain pointer to either object or
    // its components must not be used from here on.
    engine.scene().destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(engine.scene().find("kid"), nullptr);
    EXPECT_EQ(journal().back(), "kid.destroy");
    host.frames(1);  // memory reclaimed; the dead handles still read null
    EXPECT_EQ(kidRef.get(), nullptr);
}

TEST_F(EngineFixture, ReparentingKeepsWorldPlacement) {
    Scene& s = engine.scene();
    SceneObject& a = s.createObject("a");
    a.setLocalPosition({1, 2, 3});
    a.setLocalScale({2, 2, 2});
    a.setLocalEulerAngles({0, 90, 0});
    SceneObject& b = s.createObject("b");
    b.setPosition({4, 5, 6});
    b.setParent(&a, true);
    EXPECT_NEAR(b.position().x, 4, 1e-4);
    EXPECT_NEAR(b.position().y, 5, 1e-4);
    EXPECT_NEAR(b.position().z, 6, 1e-4);
    // b had world scale 1 and its new parent has scale 2, so its local scale becomes 1 / 2 = 0.5.
    EXPECT_NEAR(b.localScale().x, 0.5f, 1e-5);
    EXPECT_EQ(a.child(0), &b);
}

TEST(EulerAngles, ApplyAboutZThenXThenY) {
    // 90 about z takes x to y; then 90 about x takes y to z; then 90 about y takes z to x.
    const Vec3 v = Quat::fromEuler({90, 90, 90}).rotate({1, 0, 0});
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    // Angles come back in the positive turn: 360 - 89.98 = 270.02. This close to straight up or
    // down the sine is about one float step from -1, so one step of rounding there would shift the
    // angle by more than the tolerance.
    const Vec3 e = Quat::fromEuler({-89.98f, 0, 0}).toEuler();
    EXPECT_NEAR(e.x, 270.02f, 1e-3);
}

TEST_F(EngineFixture, SceneReloadDiscardsTheSceneAndKeepsSurvivors) {
    int builds = 0;
    engine.setSceneBuilder(0, [&](Scene& s) {
        ++builds;
        // The survivor is already in the scene when the builder runs again, so without this check
        // each reload would add a second keeper.
        if (!s.findIncludingInactive("keeper")) {
            SceneObject& keeper = s.createObject("keeper");
            keeper.addComponent<Recorder>("keeper");
            keeper.setSurvivesSceneLoad(true);
        }
        s.createObject("level").addComponent<Recorder>("level");
    });
    engine.launch();
    host.frames(1);
    SceneObject* level = engine.scene().find("level");
    Recorder* levelRec = level->getComponent<Recorder>();
    // Watches the old component through the reload; level and levelRec themselves dangle once the
    // load has happened.
    Ref<Recorder> oldLevel(levelRec);
    levelRec->invoke("Ping", 1.0f);
    engine.tweens().on(*level, "k").to({}, {1, 1, 1}, 5).start();
    engine.tweens().setDiscardOnSceneLoad(true);
    Recorder* keeper = engine.scene().find("keeper")->getComponent<Recorder>();
    keeper->invoke("Ping", 0.5f);

    engine.loadScene(0);
    EXPECT_TRUE(oldLevel);  // the load happens at the end of the frame
    host.frames(1);
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(builds, 2);
    // The load made by launch() counts as the first.
    EXPECT_EQ(engine.sceneLoads(), 2);
    EXPECT_NE(engine.scene().find("level"), nullptr);
    EXPECT_EQ(engine.scene().find("keeper")->getComponent<Recorder>(), keeper);
    EXPECT_EQ(engine.tweens().running(), 0u);
    EXPECT_EQ(engine.pendingInvocations(), 1u);  // the keeper's call survives, the level's is gone
    host.frames(1);  // the new level starts
    journal().clear();
    host.advance(1.0f);
    // The call was made in frame 1 with a delay of 30 frames and still arrives in frame 31: a
    // reload restarts neither the frame count nor the delay.
    EXPECT_EQ(journal(), (std::vector<std::string>{"keeper.Ping@31"}));
}

TEST_F(EngineFixture, MainThreadQueueRunsPostedWorkAtTheNextFrame) {
    engine.setSceneBuilder(0, [](Scene&) {});
    engine.launch();
    int ran = 0;
    std::thread worker([&] { engine.post([&] { ++ran; }); });
    // Joining first means the worker can no longer touch ran, so the zero below shows that post()
    // only queued the work.
    worker.join();
    EXPECT_EQ(ran, 0);
    host.frames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace bs
