// The backdrop's colours, the launch fade, the shake, the shine, the menu balls and the spawner,
// each on the real engine with a small scene of its own where the game scene is not needed.
#include "game_test_support.h"

#include <cmath>

#include "platform/water_surface.h"
#include "presentation/background.h"
#include "presentation/color_screen_fade_in_camera.h"
#include "presentation/demo_instancer.h"
#include "presentation/main_menu_ball_controller.h"
#include "presentation/object_shake.h"
#include "presentation/ui_image_shine.h"

namespace bs::test {
namespace {

// Checks the visual components frame by frame: backdrop colours, launch fade, object shake, image
// shine, menu balls and spawner. Backdrop tests and one fade test run the whole game, while the
// others use Bench, which puts a single component into a scene of its own. A test assigns setup,
// calls launch() to build the scene, then moves time on and compares the component with its
// material, pose or draw list. Since time passes only when the host is stepped, expected values
// follow from durations and the 60 fps clock.
bool inPalette(const Background& bg, const Color& c) {
    for (const Color& p : bg.colors)
        if (p == c) return true;
    return false;
}

TEST(BackdropColour, EveryLoadPaintsAPaletteColourOnBothProperties) {
    GameRun run;
    std::set<std::vector<float>> seen;
    // One load could repeat the last colour by chance, so twelve loads are sampled and just two
    // different colours among them are enough.
    for (int load = 0; load < 12; ++load) {
        Background& bg = *run.gm().bg;
        const Material& water = *bg.object().getComponent<WaterSurface>()->material();
        EXPECT_TRUE(inPalette(bg, water.mainColor()));
        EXPECT_EQ(water.color("_FresColor"), water.mainColor());
        seen.insert({water.mainColor().r, water.mainColor().g, water.mainColor().b});
        run.reloadAt(0);
    }
    EXPECT_GT(seen.size(), 1u) << "the colour is drawn anew per load";
    // The registered asset stays as authored: each backdrop recolours its own copy.
    EXPECT_FALSE(inPalette(*run.gm().bg, run.engine().resources().material("water")->mainColor()));
}

TEST(BackdropColour, OneColourPaletteNeverChanges) {
    GameRun run;
    Background& bg = *run.gm().bg;
    // A single entry leaves no other colour to change to, so the call has to end with the same one
    // instead of looking for a different one.
    bg.colors = {{0.1f, 0.2f, 0.3f, 1}};
    for (int i = 0; i < 5; ++i) {
        bg.ChangeColor();
        EXPECT_EQ(bg.currentColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
    }
}

TEST(BackdropColour, PKeyCyclesAndEachPressAddsARepetition) {
    GameRun run;
    Background& bg = *run.gm().bg;
    EXPECT_FALSE(bg.isActivated());
    run.host->key("P");
    EXPECT_TRUE(bg.isActivated());
    EXPECT_TRUE(inPalette(bg, bg.blendStart()));
    EXPECT_EQ(bg.blendEnd(), (Color{0, 0, 0, 0})) << "the first blend runs towards transparent black";
    run.host->key("P");
    const Color start = bg.blendStart();

    size_t before = run.engine().pendingInvocations();
    // Both presses must have left their own pending call; a second press that replaced the first
    // would leave the cycle at one step per period.
    EXPECT_GE(before, 2u);
    // Each press added one repetition: two steps of the cycle inside one 20 s period.
    run.host->advance(20.05f);
    EXPECT_EQ(bg.blendEnd() == (Color{0, 0, 0, 0}), false);
    EXPECT_FALSE(bg.blendStart() == start) << "c1 took c2 twice: it is a palette colour now";
    // Traced from transparent black as the end: step one makes it the start and draws a palette
    // colour as the end, step two makes that palette colour the start. After a single step the
    // start would still be transparent black and this check would fail.
    EXPECT_TRUE(inPalette(bg, bg.blendStart()));

    // The blend follows a triangle wave of the game time between c1 and c2.
    const float t = std::fmod(run.engine().time(), 2.0f);
    // The wave has a period of 2 s: t = 0.4 gives k = 0.4, and t = 1.5 gives k = 0.5 on the way
    // back.
    const float k = t <= 1 ? t : 2 - t;
    const Color expect = lerp(bg.blendStart(), bg.blendEnd(), k);
    EXPECT_NEAR(bg.currentColor().r, expect.r, 1e-4f);
    EXPECT_NEAR(bg.currentColor().a, expect.a, 1e-4f);
}

// A scene of one object with the component under test, on a 60 fps clock.
template <class T>
struct Bench {
    // The builder captures this and runs at launch, not here. That is why setup can be assigned
    // after construction, why component is null until then, and why a Bench must stay at its
    // address.
    Bench() {
        startFreshRun();
        host.engine().setSceneBuilder(0, [this](Scene& scene) {
            SceneObject& o = scene.createObject("Probe");
            component = &o.addComponent<T>();
            // The fields are filled while the scene is being built, before launch() steps its
            // first frame.
            if (setup) setup(scene, *component);
        });
    }
    // Call it once setup is assigned. It steps one frame, so a component has already been updated
    // once when the test first looks at it.
    void launch() {
        host.engine().launch();
        host.frames(1);
    }
    HeadlessHost host;
    T* component = nullptr;
    std::function<void(Scene&, T&)> setup;
};

TEST(LaunchFade, OpaqueThenFadingThenGone) {
    Bench<ColorScreenFadeInCamera> b;
    b.setup = [](Scene&, ColorScreenFadeInCamera& f) {
        // The alpha of 0.1 is far from 1, so an overlay that took its opacity from this colour
        // would be noticed below.
        f.fadeColor = {0.2f, 0.4f, 0.6f, 0.1f};
        f.blackScreenDuration = 0.5f;
        f.fadeTime = 1;
    };
    b.launch();
    ColorScreenFadeInCamera& f = *b.component;
    const Texture* texture = f.texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(f.phase(), "opaque");
    EXPECT_EQ(b.host.drawList().overlayImage, texture);
    EXPECT_NEAR(texture->pixel(0, 0).b, 0.6f, 0.01f);
    EXPECT_EQ(texture->pixel(0, 0).a, 1) << "the colour's own alpha is not used";
    b.host.advance(0.5f);
    EXPECT_STREQ(f.phase(), "fading");
    b.host.advance(0.5f);
    // Half of the one-second fade has passed, so alpha is about 0.5. The tolerance of 0.03 covers
    // the frame stepped by launch(), which is worth about 0.017.
    EXPECT_NEAR(f.alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(texture->pixel(0, 0).a, 0.5f, 0.03f);
    EXPECT_EQ(f.texture(), texture) << "the same texture, rewritten in place";
    // This brings the fade to about 1.1 s, past its length of 1 s.
    b.host.advance(0.6f);
    EXPECT_STREQ(f.phase(), "finished");
    EXPECT_EQ(b.host.drawList().overlayImage, nullptr) << "nothing is drawn any more";
}

// The fade moves on with the frames' steps, not with their drawing: a host that draws no frame
// (or draws some twice) sees the same fade, frame by frame, as one that draws each frame once.
TEST(LaunchFade, FollowsTheStepsWhetherOrNotFramesAreDrawn) {
    const auto setup = [](Scene&, ColorScreenFadeInCamera& f) {
        f.blackScreenDuration = 0.25f;
        f.fadeTime = 0.5f;
    };
    Bench<ColorScreenFadeInCamera> drawn, undrawn, twice;
    for (auto* b : {&drawn, &undrawn, &twice}) {
        b->setup = setup;
        b->launch();
    }
    // Sixty frames are one second, longer than the 0.25 s hold and 0.5 s fade together, so the
    // comparison covers the opaque, fading and finished phases.
    for (int frame = 0; frame < 60; ++frame) {
        drawn.host.frames(1);
        const bool overlay = drawn.host.drawList().overlayImage != nullptr;
        undrawn.host.engine().step(undrawn.host.frameTime());
        twice.host.engine().step(twice.host.frameTime());
        DrawList list;
        twice.host.engine().buildDrawList(list);
        twice.host.engine().buildDrawList(list);
        // Exact float equality is intended: equal steps through the same arithmetic give equal
        // bits, and a fade advanced by drawing would drift apart at once.
        ASSERT_EQ(undrawn.component->alpha(), drawn.component->alpha()) << "frame " << frame;
        ASSERT_EQ(twice.component->alpha(), drawn.component->alpha()) << "frame " << frame;
        ASSERT_STREQ(undrawn.component->phase(), drawn.component->phase()) << "frame " << frame;
        ASSERT_EQ(list.overlayImage != nullptr, overlay) << "frame " << frame;
    }
    EXPECT_STREQ(drawn.component->phase(), "finished");
}

TEST(LaunchFade, ZeroFadeTimeVanishesAtTheFirstStep) {
    Bench<ColorScreenFadeInCamera> b;
    b.setup = [](Scene&, ColorScreenFadeInCamera& f) {
        f.blackScreenDuration = 0;
        f.fadeTime = 0;
    };
    b.launch();
    // The single frame stepped by launch() has to be enough, so zero durations must neither hold
    // the screen for another frame nor upset the alpha calculation.
    EXPECT_STREQ(b.component->phase(), "finished");
}

TEST(LaunchFade, TheGameSceneFadesInAtLaunch) {
    GameRun run;
    const auto* fade = run.engine().scene().findComponent<ColorScreenFadeInCamera>();
    ASSERT_NE(fade, nullptr);
    EXPECT_STRNE(fade->phase(), "finished");
    run.host->advance(0.5f);
    EXPECT_STREQ(fade->phase(), "finished");
}

// One shake setting and the number of frames it should last, which is roughly intensity divided by
// decay.
struct ShakeCase {
    float decay, intensity;
    int framesShaking;  // -1: still shaking after 400 frames
};

TEST(Shake, DecaysPerFrame) {
    // The decay is taken off once per frame: 0.3 / 0.002 gives 150 frames and 0.3 / 0.1 gives 3.
    // Without decay the shake never ends, and a negative intensity counts as over before the first
    // frame.
    const ShakeCase cases[] = {{0.002f, 0.3f, 150}, {0.1f, 0.3f, 3}, {0, 0.3f, -1}, {0.002f, -0.1f, 0}};
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.decay);
        Bench<ObjectShake> b;
        b.launch();
        ObjectShake& s = *b.component;
        s.object().setPosition({1, 2, 3});
        s.shake_decay = c.decay;
        s.shake_intensity = c.intensity;
        s.Shake();
        int frames = 0;
        // The cap of 400 frames keeps the case without decay from looping forever.
        while (s.intensity() > 0 && frames < 400) {
            b.host.frames(1);
            ++frames;
            // The offset is measured from the pose held when Shake() was called, so offsets must
            // not add up from frame to frame. The negative case never gets here.
            EXPECT_LE(length(s.object().position() - Vec3{1, 2, 3}), c.intensity + 1e-4f);
        }
        // One frame of slack allows for rounding: repeated float subtraction may leave a tiny
        // positive remainder that needs one more frame.
        if (c.framesShaking < 0)
            EXPECT_EQ(frames, 400);
        else
            EXPECT_NEAR(frames, c.framesShaking, 1);
        if (c.framesShaking > 100) {
            EXPECT_FALSE(s.object().position() == (Vec3{1, 2, 3})) << "keeps its last pose";
        }
    }
}

TEST(Shine, EasesTowardsOnePointSixAndWraps) {
    Bench<UIImageShine> b;
    auto material = std::make_shared<Material>();
    b.setup = [material](Scene&, UIImageShine& s) {
        s.spriteMaterial = material;
        s.speed = 3;
    };
    b.launch();
    float last = material->value("_ShineLocation");
    bool wrapped = false;
    for (int i = 0; i < 120; ++i) {
        b.host.frames(1);
        const float v = material->value("_ShineLocation");
        EXPECT_GE(v, 0.6f);
        EXPECT_LT(v, 1.0f);
        // Easing alone only raises the location, so a drop between two frames can only be the wrap
        // back to the low end.
        if (v < last) wrapped = true;
        last = v;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(b.component->value(), 0.96f);

    // At speed 0 the value stands still, so the number in the material can be compared directly
    // with the component's own.
    b.component->speed = 0;
    b.host.frames(3);
    EXPECT_FLOAT_EQ(material->value("_ShineLocation"), b.component->value());
    b.component->status = false;
    // 0.1 lies outside the 0.6 to 1.0 range seen above, so a single write by the stopped component
    // would show.
    material->setFloat("_ShineLocation", 0.1f);
    b.host.frames(3);
    EXPECT_FLOAT_EQ(material->value("_ShineLocation"), 0.1f) << "stopped";
}

// Bench with four balls wired to the controller. They begin at scale 0.5, which is neither the
// start scale 0.1 nor the end scale 1, so a waiting ball can be told from one that has just
// started or has finished. The constructor only assigns setup; the balls pointers are null until
// launch().
struct Balls : Bench<MainMenuBallController> {
    Balls() {
        setup = [this](Scene& scene, MainMenuBallController& c) {
            c.start = {0.1f, 0.1f, 0.1f};
            c.end = {1, 1, 1};
            Ref<SceneObject>* fields[] = {&c.ball_1, &c.ball_2, &c.ball_3, &c.ball_4};
            for (int i = 0; i < 4; ++i) {
                SceneObject& ball = scene.createObject("Ball" + std::to_string(i + 1));
                ball.setLocalScale({0.5f, 0.5f, 0.5f});
                *fields[i] = &ball;
                balls[size_t(i)] = &ball;
            }
        };
    }
    std::array<SceneObject*, 4> balls{};
};

TEST(MenuBalls, PopOneAfterAnotherIn0_6Seconds) {
    Balls b;
    b.launch();
    // The checks look 0.19, 0.25, 0.46 and 0.62 s after launch. They fit balls that start at 0.2,
    // 0.3, 0.4 and 0.5 s and grow for 0.1 s each.
    b.host.advance(0.19f);
    for (SceneObject* ball : b.balls) EXPECT_EQ(ball->localScale().x, 0.5f) << "waiting balls keep their own scale";
    b.host.advance(0.06f);
    // Growth begins at the start scale of 0.1, below the ball's own 0.5, so a ball may shrink at
    // first. The small margin allows for rounding.
    EXPECT_GT(b.balls[0]->localScale().x, 0.1f - 1e-4f);
    EXPECT_LT(b.balls[0]->localScale().x, 1);
    EXPECT_EQ(b.balls[1]->localScale().x, 0.5f);
    b.host.advance(0.21f);
    EXPECT_EQ(b.balls[1]->localScale().x, 1);
    EXPECT_EQ(b.balls[3]->localScale().x, 0.5f) << "the fourth grows from 0.5 s";
    // Emptying the log here ties the message to the last stretch, in which the fourth ball
    // finishes.
    log().take();
    b.host.advance(0.16f);
    for (SceneObject* ball : b.balls) EXPECT_EQ(ball->localScale().x, 1);
    bool done = false;
    for (const LogLine& l : log().take()) done = done || l.text == "Animation done !";
    EXPECT_TRUE(done);
}

TEST(MenuBalls, AStartDuringTheChainRetargetsIt) {
    Balls b;
    b.launch();
    b.host.advance(0.25f);  // ball 1 growing
    // The call takes over the running chain instead of starting a second one beside it; two chains
    // would let ball 1 finish and ball 2 grow.
    b.component->StartAnimation_ball_3();
    b.host.advance(0.15f);
    EXPECT_LT(b.balls[0]->localScale().x, 1) << "ball 1 stopped where it stood";
    EXPECT_EQ(b.balls[1]->localScale().x, 0.5f) << "ball 2 skipped";
    EXPECT_EQ(b.balls[2]->localScale().x, 1);
    b.host.advance(0.2f);
    EXPECT_EQ(b.balls[3]->localScale().x, 1) << "the chain goes on from ball 3";
}

TEST(Spawner, MakesTheNextTemplateAndWraps) {
    Bench<demoInstancer> b;
    b.setup = [](Scene& scene, demoInstancer& d) {
        for (const char* name : {"A", "B", "C"})
            scene.registerTemplate(name, [name](Scene& s) -> SceneObject& { return s.createObject(name); });
        d.templates = {"A", "B", "C"};
        d.object().setPosition({4, 0, 0});
    };
    b.launch();
    demoInstancer& d = *b.component;
    // Starting at the last index puts the wrap right after the first spawn: C, then A, B and C
    // again.
    d.CurrentIndex = 2;
    std::vector<std::string> made;
    for (int i = 0; i < 4; ++i) {
        b.host.tapAt(1, 1);
        b.host.frames(1);
        ASSERT_NE(d.GO.get(), nullptr);
        made.push_back(d.GO->name());
        EXPECT_EQ(d.GO->position(), (Vec3{4, 0, 0}));
    }
    EXPECT_EQ(made, (std::vector<std::string>{"C", "A", "B", "C"}));
    // Each tap removed the object made before it, so four taps leave one. The probe carries the
    // same tag and makes the count 2.
    EXPECT_EQ(b.host.engine().scene().findAllWithTag("Untagged").size(), 2u) << "the probe and one spawned object";
    // With the flag off the previous object stays, so the next tap brings the count to 3.
    d.DestroyPerRestart = false;
    b.host.tapAt(1, 1);
    b.host.frames(1);
    EXPECT_EQ(b.host.engine().scene().findAllWithTag("Untagged").size(), 3u);
}

}  // namespace
}  // namespace bs::test
