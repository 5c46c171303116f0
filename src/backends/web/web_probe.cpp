/*
 * Answers a call from page script with a JSON snapshot of the game. The script function installed
 * by expose() calls the exported ballsort_probe, which runs WebProbe::read(); that fills one
 * section after another through the helpers here and keeps the text in the probe. Positions start
 * in the engine's screen pixels, Pixels scales them to canvas CSS pixels, and the script adds the
 * canvas's offset last. Sections whose game object is absent come out as null.
 */
#include "backends/web/web_probe.h"

#include <vector>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "app/game_manager.h"
#include "assist/play_assist.h"
#include "backends/script/bucket_tap.h"
#include "backends/script/game_view.h"
#include "backends/web/web_canvas.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "engine/engine_host.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progress/progress_transfer.h"

// The script below reaches this by its plain C name with a leading underscore; no C++ here calls
// it, so without KEEPALIVE the linker could drop it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballsort_probe(bs::web::WebProbe* probe) { return probe->read(); }

namespace {

// The canvas's place in the page turns canvas CSS pixels into the page's, where a tap lands.
EM_JS(void, bsExposeProbe, (void* probe), {
    window.ballsortProbe = function() {
        // UTF8ToString copies the text before the next read() can replace it, and parsing makes
        // fresh objects, so the shifts below never add up over several calls.
        var state = JSON.parse(UTF8ToString(_ballsort_probe(probe)));
        var box = document.getElementById("canvas").getBoundingClientRect();
        // Only positions move, as widths and heights do not depend on the offset; a bucket without
        // a tap point passes null here.
        var move = function(p) {
            if (p) { p.x += box.left; p.y += box.top; }
        };
        state.buttons.forEach(move);
        if (state.level) state.level.buckets.forEach(function(b) { move(b.tap); });
        return state;
    };
});

}  // namespace

namespace bs::web {

namespace {

using Json = nlohmann::json;  // the type the rest of the build already uses: no second copy of its code

// UI objects in the order they are drawn (and so the last one on top), as presses find them.
void collectUi(SceneObject* o, std::vector<SceneObject*>& out) {
    // A dead or inactive object hides its whole subtree, so the walk stops here.
    if (!o->alive() || !o->activeSelf()) return;
    // An object without a UiRect is left out, yet its children are still visited. Parents go in
    // before their children.
    if (o->getComponent<UiRect>()) out.push_back(o);
    for (SceneObject* c : o->children()) collectUi(c, out);
}

// A button that is enabled but not interactable still counts, so it covers whatever lies beneath
// it.
bool takesPresses(const SceneObject& o) {
    const Button* button = o.getComponent<Button>();
    const Image* image = o.getComponent<Image>();
    return (button && button->enabled()) || (image && image->enabled() && image->blocksPresses);
}

class Pixels {
public:
    // One factor taken from the widths serves both axes; a canvas of width 0 gets 1 instead of a
    // division by zero.
    explicit Pixels(const CanvasSize& s) : scale_(s.width > 0 ? s.cssWidth / s.width : 1) {}
    Json point(float x, float y) const { return {{"x", x * scale_}, {"y", y * scale_}}; }
    // Gives the middle, not the corner: at scale 0.5, x 100 and w 40 become x 60 and w 20.
    Json rect(const Rect& r) const {
        return {{"x", (r.x + r.w / 2) * scale_}, {"y", (r.y + r.h / 2) * scale_}, {"w", r.w * scale_}, {"h", r.h * scale_}};
    }

private:
    double scale_;
};

// Buttons a tap at their middle would press: active, interactable, on the screen, and not under
// another UI object that takes presses. Each by its object's name, `x`/`y` its middle.
Json tappableButtons(EngineHost& engine, const Pixels& px) {
    // The roots share one list, so an object of a later root can cover a button of an earlier one.
    std::vector<SceneObject*> ui;
    for (SceneObject* root : engine.scene().roots()) collectUi(root, ui);
    const int w = engine.screenWidth(), h = engine.screenHeight();
    Json out = Json::array();
    for (SceneObject* o : ui) {
        const Button* button = o->getComponent<Button>();
        Rect r;
        // uiScreenRect fills `r`, so it has to succeed before the middle is worked out from it.
        if (!button || !button->enabled() || !button->interactable || !o->activeInHierarchy() || !uiScreenRect(*o, w, h, r))
            continue;
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        if (cx < 0 || cy < 0 || cx >= float(w) || cy >= float(h)) continue;  // a page waiting beside the screen
        const SceneObject* top = nullptr;
        // Goes from the last drawn backwards, so the first press-taking object found at this point
        // is the one a tap would hit.
        for (auto it = ui.rbegin(); it != ui.rend() && !top; ++it) {
            Rect other;
            if ((*it)->activeInHierarchy() && takesPresses(**it) && uiScreenRect(**it, w, h, other) && other.contains(cx, cy))
                top = *it;
        }
        // Objects are compared one by one, so a child that takes presses over the button's middle
        // also leaves the button out.
        if (top != o) continue;
        Json entry = px.rect(r);
        entry["name"] = o->name();
        out.push_back(entry);
    }
    return out;
}

Json controller(const GameManager& gm) {
    return {{"current_level", gm.current_level},
            {"isClickAvailable", gm.isClickAvailable},
            {"isPicked", gm.isPicked},
            {"user_coin", gm.user_coin},
            {"levelEnded", gm.levelEnded()}};
}

Json texts(const script::GameView& view) {
    Json out = Json::object();
    for (const char* field : {"LevelString", "LevelStringEndUI", "UserCoin", "coinThemeText", "finish_rewarded_percent_text",
                              "finish_rewarded_coin_text"}) {
        // The same string is the lookup name and the JSON key. A label that is not found stays in
        // the output as null, distinct from an empty text.
        const TextLabel* label = view.label(field);
        out[field] = label ? Json(label->text) : Json(nullptr);
    }
    return out;
}

// Whether each screen shows: active in the hierarchy, as a player sees it.
Json screens(const script::GameView& view) {
    Json out = Json::object();
    for (const char* field : {"UITutorial", "TutorialLevel", "UiAllLevelsFinished", "UiNextLevel", "uiNextLevelButton", "UiRateUs",
                              "UIsupriseResult", "UiThemes", "uiBallSelection", "uiBucketSelection", "UiSettings",
                              "UiNoVibrationSprite"}) {
        const SceneObject* screen = view.screen(field);
        // False means the screen exists but is hidden, null that the view has no such screen.
        out[field] = screen ? Json(screen->activeInHierarchy()) : Json(nullptr);
    }
    return out;
}

Json board(EngineHost& engine, const script::GameView& view, const Pixels& px) {
    const LevelManager* lm = view.board();
    // The script tests `level` for null before it walks the buckets.
    if (!lm) return nullptr;
    Json buckets = Json::array();
    for (const Bucket* b : view.buckets()) {
        Json balls = Json::array();  // colour ids, bottom first
        for (const Ball* ball : script::GameView::balls(*b)) balls.push_back(ball->color);
        const auto tap = script::bucketTapPoint(engine, *b);
        // nlohmann reads these key and value pairs as one object, and appends it as a single
        // element because `buckets` is already an array.
        buckets.push_back({{"name", b->n()},
                           {"bucket_id", b->bucket_id},
                           {"isDone", b->isDone},
                           {"max_ball_count", b->max_ball_count},
                           {"balls", balls},
                           {"tap", tap ? px.point(tap->x, tap->y) : Json(nullptr)}});
    }
    return {{"name", lm->object().name()}, {"buckets", buckets}};
}

// The settings card's transfer code, under the same names as the simulator's dump.
Json transfer(const script::GameView& view) {
    const ProgressTransfer* t = view.transfer();
    if (!t) return nullptr;
    const auto text = [](const Ref<TextLabel>& l) -> Json { return l ? Json(l->text) : Json(nullptr); };
    // `entryOpen` is the panel's own flag, so it can be true while a parent is inactive, unlike
    // the values under `active`.
    return {{"code", text(t->codeText)},
            {"entry", text(t->entryText)},
            {"message", text(t->messageText)},
            {"entryOpen", t->entryPanel ? Json(t->entryPanel->activeSelf()) : Json(nullptr)}};
}

}  // namespace

void WebProbe::expose() { bsExposeProbe(this); }

const char* WebProbe::read() {
    // Made anew for each read, so the scale follows a canvas that has been resized.
    const Pixels px(canvas_.size());
    Json j;
    j["t"] = engine_.preciseTime();
    j["frame"] = engine_.frame();
    j["scene_loads"] = engine_.sceneLoads();
    const script::GameView view(&engine_);
    const GameManager* gm = view.controller();
    // Without a controller the sections built from the view are null, while the engine's counters
    // and the buttons are still reported.
    j["GameManager"] = gm ? controller(*gm) : Json(nullptr);
    j["texts"] = gm ? texts(view) : Json(nullptr);
    j["active"] = gm ? screens(view) : Json(nullptr);
    j["save_problem"] = engine_.prefs().saveProblem();
    j["transfer"] = gm ? transfer(view) : Json(nullptr);
    j["buttons"] = tappableButtons(engine_, px);
    j["level"] = gm ? board(engine_, view, px) : Json(nullptr);
    // The play screen's counter, par (null until proven) and hint, as the simulator's "play".
    const SceneObject* assistHolder = engine_.scene().find("PlayAssist");
    const PlayAssist* assist = assistHolder ? assistHolder->getComponent<PlayAssist>() : nullptr;
    if (assist) {
        const std::optional<HintMove> hint = assist->shownHint();
        // A negative par stands for none and is written as null, so 0 would still come through as
        // a number.
        j["play"] = {{"moves", assist->moves()},
                     {"par", assist->par() >= 0 ? Json(assist->par()) : Json(nullptr)},
                     {"hint", hint ? Json{{"from", hint->from}, {"to", hint->to}} : Json(nullptr)},
                     {"hint_used", assist->hintUsed()},
                     {"replay", assist->replay()}};
    } else {
        j["play"] = nullptr;
    }
    const Ball* held = view.held();
    j["held"] = held ? Json{{"color", held->color}, {"bucket_id", held->bucket_id}} : Json(nullptr);
    // Compact output with UTF-8 kept as it is; `replace` puts a substitute character for invalid
    // bytes, where the default handler would throw. The member keeps the returned pointer valid
    // after this function ends.
    text_ = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text_.c_str();
}

}  // namespace bs::web
