// The update phase walks only the components with a per-frame step and remembers each object's
// activity between changes: what one component does to the scene during the walk must still be
// seen by the components after it in the same frame, exactly as a walk over every object sees it.
#include <gtest/gtest.h>

#include <functional>

#include "engine_test_support.h"
#include "platform/engine.h"

namespace bs {
namespace {

using test::journal;

// Notes its update and, once, does `act` to the scene.
class Actor : public Component {
public:
    explicit Actor(std::string label) : label_(std::move(label)) {}
    void onUpdate() override {
        journal().push_back(label_);
        if (act) std::exchange(act, nullptr)();
    }
    std::function<void()> act;

private:
    std::string label_;
};

// A component with no step of its own: the walk leaves it (and its kind) out after its first frame.
struct Still : Component {};

struct Board {
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    SceneObject* third = nullptr;
    Actor* actor = nullptr;
};

struct WalkCase {
    const char* name;
    // Done by the first object's component during a frame's walk.
    std::function<void(Board&)> act;
    std::vector<std::string> thatFrame;
    std::vector<std::string> nextFrame;
};

class UpdateWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(UpdateWalk, ChangesDuringTheWalkAreSeenByTheComponentsAfterIt) {
    HeadlessHost host;
    EngineHost& engine = host.engine();
    Board b;
    engine.setSceneBuilder(0, [&](Scene& s) {
        b.first = &s.createObject("first");
        b.actor = &b.first->addComponent<Actor>("first");
        b.second = &s.createObject("second");
        b.second->addComponent<Still>();
        b.second->addComponent<Actor>("second");
        b.second->addComponent<Actor>("second.b");
        b.third = &s.createObject("third");
        b.third->addComponent<Still>();
    });
    engine.launch();
    host.frames(3);  // the still components have been found out and left
    journal().clear();

    const WalkCase& c = GetParam();
    b.actor->act = [&] { c.act(b); };
    host.frames(1);
    EXPECT_EQ(journal(), c.thatFrame);
    journal().clear();
    host.frames(1);
    EXPECT_EQ(journal(), c.nextFrame);
}

const std::vector<std::string> kAll = {"first", "second", "second.b"};

INSTANTIATE_TEST_SUITE_P(
    Engine, UpdateWalk,
    ::testing::Values(
        WalkCase{"nothing", [](Board&) {}, kAll, kAll},
        WalkCase{"a later object deactivated", [](Board& b) { b.second->setActive(false); }, {"first"}, {"first"}},
        WalkCase{"a later object destroyed",
                 [](Board& b) { b.second->scene().destroy(b.second); }, {"first"}, {"first"}},
        WalkCase{"a later object's parent deactivated",
                 [](Board& b) {
                     b.second->setParent(b.third, false);
                     b.third->setActive(false);
                 },
                 {"first"}, {"first"}},
        WalkCase{"a step added to an object that had none: it starts the next frame",
                 [](Board& b) { b.third->addComponent<Actor>("third"); }, kAll,
                 {"first", "second", "second.b", "third"}},
        WalkCase{"an object with a step made: it starts the next frame",
                 [](Board& b) { b.first->scene().createObject("made").addComponent<Actor>("made"); }, kAll,
                 {"first", "second", "second.b", "made"}},
        WalkCase{"a later component disabled",
                 [](Board& b) { b.second->components()[2]->setEnabled(false); }, {"first", "second"},
                 {"first", "second"}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// Found in the middle of the walk: an inactive object activated by an earlier component is
// updated in the same frame, as the whole-scene walk did; one destroyed by its own component is
// left at once.
TEST(UpdateWalk, ActivationAndSelfDestructionTakeEffectMidWalk) {
    HeadlessHost host;
    EngineHost& engine = host.engine();
    Actor* first = nullptr;
    Actor* selfDestroying = nullptr;
    SceneObject* hidden = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) {
        first = &s.createObject("first").addComponent<Actor>("first");
        SceneObject& doomed = s.createObject("doomed");
        selfDestroying = &doomed.addComponent<Actor>("doomed");
        doomed.addComponent<Actor>("doomed.b");
        hidden = &s.createObject("hidden");
        hidden->addComponent<Actor>("hidden");
    });
    engine.launch();
    host.frames(1);  // everything starts while active
    hidden->setActive(false);
    host.frames(2);
    journal().clear();

    first->act = [&] { hidden->setActive(true); };
    selfDestroying->act = [&] { selfDestroying->object().scene().destroy(&selfDestroying->object()); };
    host.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"first", "doomed", "hidden"}));
}

}  // namespace
}  // namespace bs
