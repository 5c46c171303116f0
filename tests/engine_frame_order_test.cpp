// The order of one frame, as platform/engine.h documents it, and the timing rules the game's
// animations rely on: a chain's leftover time carries into its next step, and the haptic switch.
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/widgets.h"
#include "presentation/haptics.h"

namespace bs {
namespace {

using test::journal;

// Notes what each phase of the engine does to it, once armed.
class PhaseProbe : public Component {
public:
    PhaseProbe() {
        defineOperation("Pressed", [] { journal().push_back("input"); });
        defineOperation("Due", [] { journal().push_back("invocation"); });
    }
    void onStart() override {
        if (noteStart) journal().push_back("start");
    }
    void onUpdate() override {
        if (!armed) return;
        journal().push_back("update");
        engine().loadScene(0);
        armed = false;
    }
    Routine waitThenNote(float seconds) {
        co_await WaitSeconds{seconds};
        journal().push_back("routine");
    }
    bool armed = false;
    bool noteStart = false;
};

TEST(FrameOrder, EveryPhaseOfAFrameRunsInTheDocumentedOrder) {
    HeadlessHost host;
    EngineHost& engine = host.engine();
    bool noteLoad = false;
    PhaseProbe* probe = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) {
        if (noteLoad) journal().push_back("scene load");
        probe = &s.createObject("probe").addComponent<PhaseProbe>();
        SceneObject& button = s.createObject("button");
        button.addComponent<UiRect>().place({0.5f, 0}, {0, 100}, {400, 200});
        button.addComponent<Button>().addAction(probe->object(), "Pressed");
    });
    engine.launch();
    host.frames(1);
    journal().clear();

    // Everything below comes due in the next frame.
    const float dt = host.frameTime();
    engine.post([] { journal().push_back("main-thread queue"); });
    engine.scene().createObject("late").addComponent<PhaseProbe>().noteStart = true;
    host.tapAt(540, 100);
    probe->armed = true;
    probe->invoke("Due", dt);
    probe->startRoutine(probe->waitThenNote(dt));
    engine.tweens()
        .on(probe->object(), "probe")
        .to({}, {1, 0, 0}, dt)
        .progress([](const Tween&) { journal().push_back("tween progress"); })
        .complete([](const Tween&) { journal().push_back("tween completion"); })
        .start();
    noteLoad = true;
    host.frames(1);

    const std::vector<std::string> order = {
        "main-thread queue", "start", "input", "update", "invocation", "routine",
        "tween progress", "tween completion", "scene load",
    };
    EXPECT_EQ(journal(), order);
}

TEST(FrameOrder, TimeLeftOverWhenAStepEndsCarriesIntoTheNext) {
    HeadlessHost host;  // 60 frames per second
    EngineHost& engine = host.engine();
    SceneObject* ball = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) { ball = &s.createObject("ball"); });
    engine.launch();
    host.frames(1);
    std::vector<uint64_t> ends;
    const auto noteEnd = [&](const Tween&) { ends.push_back(engine.frame()); };
    // Two steps of 1.5 frames: the first ends 0.5 frame into its second frame, and that half frame
    // belongs to the second step, so the chain ends after 3 frames, not 4.
    engine.tweens()
        .on(*ball, "MoveBall")
        .to({}, {1, 0, 0}, 0.025f).complete(noteEnd)
        .then({1, 0, 0}, {2, 0, 0}, 0.025f).complete(noteEnd)
        .start();
    host.frames(5);
    EXPECT_EQ(ends, (std::vector<uint64_t>{3, 4}));
}

TEST(Haptics, NothingVibratesWhileTheSwitchIsOff) {
    HeadlessHost host;
    host.engine().launch();
    const bool was = Haptics::hapticsOn;
    Haptics::hapticsOn = false;
    Haptics::Light(host.engine());
    Haptics::Special_1(host.engine());
    Haptics::Special_2(host.engine());
    EXPECT_TRUE(host.vibrator().pulses.empty());
    Haptics::hapticsOn = true;
    Haptics::Light(host.engine());
    Haptics::hapticsOn = was;
    ASSERT_EQ(host.vibrator().pulses.size(), 1u);
    EXPECT_EQ(host.vibrator().pulses[0].milliseconds, 10);
    EXPECT_EQ(host.vibrator().pulses[0].amplitude, 20);
}

// Engines made and dropped in any order share nothing: each component reaches its own.
TEST(EngineContext, EnginesDroppedOutOfOrderEachKeepTheirOwnScene) {
    auto a = std::make_unique<HeadlessHost>();
    auto b = std::make_unique<HeadlessHost>();
    for (HeadlessHost* h : {a.get(), b.get()}) {
        h->engine().setSceneBuilder(0, [](Scene& s) { s.createObject("probe").addComponent<PhaseProbe>(); });
        h->engine().launch();
        h->frames(1);
    }
    a.reset();
    b->frames(3);
    PhaseProbe* probe = b->engine().scene().findComponent<PhaseProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(&probe->engine(), &b->engine());
    EXPECT_EQ(probe->engine().frame(), 4u);
    b.reset();
}

}  // namespace
}  // namespace bs
