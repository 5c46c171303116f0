/*
 * Reads the tutorial, backdrop, celebration and screen effects from live scene components and
 * writes them as JSON. dumpPresentation takes the controller and named screens from the view and
 * finds the other components by walking the scene's objects; small helpers turn them into
 * sections, with null where a component is absent. Its additions to "active" need that section to
 * be an object already, so the code that fills it has to run first. hapticPulses stands apart and
 * converts only the list it is given.
 */
#include "state_dump_presentation.h"

#include "app/game_manager.h"
#include "backends/script/game_view.h"
#include "board/bucket.h"
#include "content/completion_celebration.h"
#include "platform/engine.h"
#include "platform/float_text.h"
#include "platform/widgets.h"
#include "presentation/background.h"
#include "presentation/color_screen_fade_in_camera.h"
#include "presentation/colour_symbols.h"
#include "presentation/completed_tube_caps.h"
#include "presentation/first_move_hand.h"
#include "presentation/main_menu_ball_controller.h"
#include "presentation/reduce_effects.h"
#include "presentation/tutorial_manager.h"

namespace bs::sim {

namespace {

using Json = nlohmann::ordered_json;

// Goes through the text form so that the dump shows floatText's digits. Widening the float
// directly would print 0.1f as 0.10000000149011612.
Json number(float v) { return std::stod(floatText(v)); }
Json vec(const Vec3& v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }
Json color(const Color& c) { return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)}); }

// Returns the first match in the scene's object order, so with several the later ones are ignored.
// Objects no longer alive are skipped, but whether an object is active is not tested here.
template <class T>
T* findAny(Scene& scene) {
    for (const auto& o : scene.objects())
        if (o->alive())
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

Json tutorial(const TutorialManager& tm) {
    Json hand = nullptr;
    if (const SceneObject* h = tm.hand.get()) {
        const Image* image = h->getComponent<Image>();
        // A hand without an Image still gets an entry, with an empty sprite name; a missing hand
        // makes the whole entry null.
        hand = {{"active", h->activeSelf()}, {"pos", vec(h->position())}, {"sprite", image ? image->sprite : ""}};
    }
    return {{"animation_index", tm.animation_index},
            {"targetFix", vec(tm.targetFix)},
            {"hand", hand},
            {"ball", tm.ball ? Json(tm.ball->name()) : Json(nullptr)},
            {"bucket", tm.bucket ? Json(tm.bucket->object().name()) : Json(nullptr)}};
}

// The hand that shows the first move of the first board after the tutorial.
Json firstMoveHand(const FirstMoveHand& fm) {
    const SceneObject* h = fm.hand.get();
    const Image* image = h ? h->getComponent<Image>() : nullptr;
    const auto move = fm.move();
    // The state and move come from the component itself, so they are reported even when the hand
    // object is gone. A negative pointedBucket() becomes null.
    return {{"state", fm.state()},
            {"move", move ? Json{{"from", move->from}, {"to", move->to}} : Json(nullptr)},
            {"active", h ? Json(h->activeSelf()) : Json(nullptr)},
            {"bucket", fm.pointedBucket() >= 0 ? Json(fm.pointedBucket()) : Json(nullptr)},
            {"sprite", image ? Json(image->sprite) : Json(nullptr)}};
}

// The finished level's celebration: the completion card's hopping balls and the completed tubes' caps.
Json celebration(Scene& scene, const script::GameView& view) {
    const content::CompletionBalls* balls = findAny<content::CompletionBalls>(scene);
    const CompletedTubeCaps* caps = findAny<CompletedTubeCaps>(scene);
    Json capped = Json::array();
    if (caps) {
        // The numbers written are positions in the view's bucket list: with four buckets and caps
        // active on the second and fourth, "tubeCaps" is [1, 3].
        const std::vector<const Bucket*> buckets = view.buckets();
        for (size_t i = 0; i < buckets.size(); ++i)
            if (const SceneObject* cap = caps->capOf(*buckets[i]); cap && cap->activeSelf()) capped.push_back(i);
    }
    return {{"completionBalls", balls ? Json(balls->shown()) : Json(nullptr)}, {"tubeCaps", capped}};
}

}  // namespace

void dumpPresentation(Json& j, Engine& engine, const script::GameView& view) {
    const GameManager* gm = view.controller();
    Scene& scene = engine.scene();
    const TutorialManager* tm = findAny<TutorialManager>(scene);
    j["tutorial"] = tm ? tutorial(*tm) : Json(nullptr);
    const FirstMoveHand* firstMove = findAny<FirstMoveHand>(scene);
    j["firstMoveHand"] = firstMove ? firstMoveHand(*firstMove) : Json(nullptr);
    j["celebration"] = celebration(scene, view);

    // The scene is searched only when there is no controller. A controller whose bg is empty gives
    // null, with no second try.
    const Background* bg = gm ? gm->bg.get() : findAny<Background>(scene);
    j["background"] = bg ? Json{{"color", color(bg->currentColor())},
                                {"activated", bg->isActivated()},
                                {"c1", color(bg->blendStart())},
                                {"c2", color(bg->blendEnd())}}
                         : Json(nullptr);

    const ColorScreenFadeInCamera* fade = findAny<ColorScreenFadeInCamera>(scene);
    j["fade"] = fade ? Json{{"phase", fade->phase()}, {"_alpha", number(fade->alpha())}} : Json(nullptr);

    if (const MainMenuBallController* balls = findAny<MainMenuBallController>(scene)) {
        Json scales = Json::array();
        // Each b points to a Ref, so *b tests whether that ball is there. A missing ball puts null
        // in its place, which keeps the four positions fixed.
        for (const Ref<SceneObject>* b : {&balls->ball_1, &balls->ball_2, &balls->ball_3, &balls->ball_4})
            scales.push_back(*b ? vec((*b)->localScale()) : Json(nullptr));
        j["menu_balls"] = scales;
    } else {
        j["menu_balls"] = nullptr;
    }

    // The settings screen's own switches beside vibration, by their objects' names.
    const ColourSymbols* symbols = gm ? findAny<ColourSymbols>(scene) : nullptr;
    if (symbols) j["settings"]["symbolsToggle"] = symbols->symbolsOn();
    if (gm) j["settings"]["reduceEffectsToggle"] = reduceEffects(engine);

    // The is_object() test leaves a null section alone, which keyed writes would otherwise turn
    // into an object.
    if (gm && j["active"].is_object()) {
        const auto active = [](const SceneObject* o) -> Json { return o ? Json(o->activeSelf()) : Json(nullptr); };
        j["active"]["UiSettings"] = active(view.screen("UiSettings"));
        j["active"]["UiNoVibrationSprite"] = active(view.screen("UiNoVibrationSprite"));
        j["active"]["hand"] = tm ? active(tm->hand.get()) : Json(nullptr);
    }
}

Json hapticPulses(const std::vector<HapticPulse>& pulses) {
    Json out = Json::array();
    for (const HapticPulse& p : pulses)
        out.push_back({{"operation", p.operation}, {"milliseconds", p.milliseconds}, {"amplitude", p.amplitude}});
    return out;
}

}  // namespace bs::sim
