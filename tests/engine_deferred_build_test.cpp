// Hidden content built when first needed (Scene::buildWhenShown): whatever reveals it, the scene
// ends up as if it had been built at once — the same objects in the same order, the same children,
// the same creation, enable and start calls in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace bs {
namespace {

using test::journal;
using test::Recorder;

// A hidden screen holding a page whose two rows are its content, between two other controls of
// the screen, and a visible object made after it all.
void buildScreen(Scene& s, bool deferred) {
    SceneObject& screen = s.createObject("screen");
    screen.setActive(false);
    s.createObject("before", &screen).addComponent<Recorder>("before");
    SceneObject& page = s.createObject("page", &screen);
    page.addComponent<Recorder>("page");
    const auto content = [](SceneObject& p) {
        Scene& scene = p.scene();
        SceneObject& row1 = scene.createObject("row1", &p);
        row1.addComponent<Recorder>("row1");
        scene.createObject("row1.cell", &row1).addComponent<Recorder>("row1.cell");
        scene.createObject("row2", &p).addComponent<Recorder>("row2");
    };
    if (deferred) {
        s.buildWhenShown(page, content);
    } else {
        content(page);
    }
    s.createObject("after", &screen).addComponent<Recorder>("after");
    s.createObject("visible").addComponent<Recorder>("visible");
}

std::vector<std::string> names(const Scene& s) {
    std::vector<std::string> out;
    for (const auto& o : s.objects()) out.push_back(o->name());
    return out;
}

struct Outcome {
    std::vector<std::string> objects, pageChildren, calls;
};

// Builds the scene, plays two frames, reveals the content (nothing for the eager build), then
// shows the screen and plays one more frame.
Outcome play(bool deferred, const std::function<void(Scene&)>& reveal) {
    journal().clear();
    HeadlessHost host;
    host.engine().setSceneBuilder(0, [deferred](Scene& s) { buildScreen(s, deferred); });
    host.engine().launch();
    host.frames(2);
    Scene& scene = host.engine().scene();
    reveal(scene);
    scene.findIncludingInactive("screen")->setActive(true);
    host.frames(1);
    Outcome out;
    out.objects = names(scene);
    for (const SceneObject* c : scene.findIncludingInactive("page")->children()) out.pageChildren.push_back(c->name());
    out.calls = journal();
    return out;
}

TEST(DeferredBuild, TheSceneIsTheSameAsBuiltAtOnceWhateverRevealsIt) {
    const Outcome eager = play(false, [](Scene&) {});
    ASSERT_EQ(eager.pageChildren, (std::vector<std::string>{"row1", "row2"}));
    const struct {
        const char* name;
        std::function<void(Scene&)> reveal;
    } cases[] = {
        {"shown with its screen", [](Scene&) {}},
        {"looked up by name", [](Scene& s) { EXPECT_NE(s.findIncludingInactive("row1.cell"), nullptr); }},
        {"a child looked up", [](Scene& s) { EXPECT_NE(s.findIncludingInactive("page")->findChild("row2"), nullptr); }},
        {"asked for", [](Scene& s) { s.buildAllDeferred(); }},
        {"its page hidden and shown", [](Scene& s) {
             SceneObject* page = s.findIncludingInactive("page");
             page->setActive(false);
             page->setActive(true);
         }},
    };
    for (const auto& c : cases) {
        const Outcome late = play(true, c.reveal);
        EXPECT_EQ(late.objects, eager.objects) << c.name;
        EXPECT_EQ(late.pageChildren, eager.pageChildren) << c.name;
        EXPECT_EQ(late.calls, eager.calls) << c.name;
    }
}

TEST(DeferredBuild, WaitsWhileNothingReachesIt) {
    journal().clear();
    HeadlessHost host;
    host.engine().setSceneBuilder(0, [](Scene& s) { buildScreen(s, true); });
    host.engine().launch();
    host.frames(2);
    Scene& scene = host.engine().scene();
    // Names made before the content's place are found without it; a reload drops it unbuilt.
    EXPECT_NE(scene.findIncludingInactive("before"), nullptr);
    EXPECT_NE(scene.findIncludingInactive("page"), nullptr);
    EXPECT_TRUE(scene.hasDeferred());
    EXPECT_EQ(names(scene), (std::vector<std::string>{"screen", "before", "page", "after", "visible"}));
    host.engine().loadScene(0);
    host.frames(1);
    EXPECT_EQ(names(scene), (std::vector<std::string>{"screen", "before", "page", "after", "visible"}));
    EXPECT_TRUE(scene.hasDeferred());
}

}  // namespace
}  // namespace bs
