/*
 * Builds the JSON object that one dump prints. stateDump reads the stored preferences, looks at
 * the live scene through a GameView and adds the records its caller collected since the last dump;
 * small helpers each turn one game object into JSON, and the add functions from the neighbouring
 * headers write further sections into the same object. The JSON type keeps keys in the order they
 * are inserted, so moving a statement changes the output. Without an engine or a controller, the
 * sections that depend on them are mostly null rather than absent.
 */
#include "state_dump.h"

#include "state_dump_progress.h"

#include "app/game_manager.h"
#include "backends/script/game_view.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "board/level_records.h"
#include "platform/engine.h"
#include "platform/float_text.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/background.h"
#include "services/app_constants.h"
#include "services/services_helper.h"
#include "state_dump_ads.h"
#include "state_dump_play.h"
#include "state_dump_presentation.h"

namespace bs::sim {

namespace {

using Json = nlohmann::ordered_json;

// Floats as their shortest decimal form: 0.1f reads 0.1, not 0.10000000149011612.
Json number(float v) { return std::stod(floatText(v)); }

Json vec(const Vec3& v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }

// A component has no name of its own here, so the name of the object it sits on is used. An empty
// reference becomes null.
template <class T>
Json objectName(const Ref<T>& ref) {
    if (!ref) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return ref->object().name();
    else
        return ref->name();
}

// Shared by the bucket lists and the held ball, so both show a ball with the same fields.
Json ballJson(const Ball& b) {
    return {{"name", b.object().name()}, {"color", b.color}, {"bucket_id", b.bucket_id}, {"pos", vec(b.object().position())}};
}

Json controller(const GameManager& gm) {
    Json j;
    j["activated"] = gm.activated;
    j["isClickAvailable"] = gm.isClickAvailable;
    j["isPicked"] = gm.isPicked;
    j["current_level"] = gm.current_level;
    j["startTime"] = number(gm.startTime);
    j["user_coin"] = gm.user_coin;
    j["leveloffset"] = gm.leveloffset;
    j["level_item_container"] = objectName(gm.level_item_container);
    j["container_1"] = objectName(gm.container_1);
    j["container_2"] = objectName(gm.container_2);
    j["container_3"] = objectName(gm.container_3);
    j["container_4"] = objectName(gm.container_4);
    j["testMode"] = gm.testMode;
    j["ball"] = objectName(gm.ball);
    j["bucket"] = objectName(gm.bucket);
    j["kacsn"] = number(gm.kacsn);
    j["targetAmount"] = number(gm.targetAmount);
    // Written as the number behind the value, not as a name.
    j["rewarded_result"] = int32_t(gm.rewarded_result);
    // Only the sizes of the two mesh lists are dumped, not their contents.
    j["ball_meshes"] = gm.ball_meshes.size();
    j["bucket_meshes"] = gm.bucket_meshes.size();
    j["bg"] = objectName(gm.bg);
    j["fbh"] = objectName(gm.fbh);
    j["levelEnded"] = gm.levelEnded();
    return j;
}

// Reads static values and needs no engine, so this section is filled in even before a launch.
Json settings() {
    return {
        {"showIntersitiaInSceneLoaded", AppConstants::showIntersitiaInSceneLoaded},
        {"advertiseEnabled", AppConstants::advertiseEnabled},
        {"bannerEnabled", AppConstants::bannerEnabled},
        {"ads_intersitial_type", AppConstants::ads_intersitial_type},
        {"ads_test_mode", AppConstants::ads_test_mode},
        {"ads_min_level", AppConstants::ads_min_level},
        {"ads_interstitial_min_seconds", AppConstants::ads_interstitial_min_seconds},
        {"ads_interstitial_every_n_levels", AppConstants::ads_interstitial_every_n_levels},
        {"isServicesInitialized", AppConstants::isServicesInitialized.load()},
    };
}

Json texts(const script::GameView& view) {
    Json out = Json::object();
    for (const char* field : {"LevelString", "LevelStringEndUI", "UserCoin", "textNextLevel", "textNextLevel2", "coinThemeText"}) {
        const TextLabel* l = view.label(field);
        // A label that can't be found keeps its key with null, which a reader can tell from a
        // label whose text is empty.
        out[field] = l ? Json(l->text) : Json(nullptr);
    }
    return out;
}

Json screens(const script::GameView& view) {
    Json out = Json::object();
    for (const char* field : {"UiAllLevelsFinished", "UITutorial", "TutorialLevel", "particles", "levelDataDamaged"}) {
        const SceneObject* o = view.screen(field);
        out[field] = o ? Json(o->activeSelf()) : Json(nullptr);
    }
    return out;
}

// The play screen's notice that progress is not being saved (content/save_problem_notice.h).
void addSaveProblemNotice(Json& j, const script::GameView& view) {
    // Adds to the "texts" and "active" objects, so it must run after both are assigned; an earlier
    // call would have its entries overwritten.
    const SceneObject* notice = view.saveProblemNotice();
    const TextLabel* label = notice ? notice->getComponent<TextLabel>() : nullptr;
    j["texts"]["saveProblemNotice"] = label ? Json(label->text) : Json(nullptr);
    j["active"]["saveProblemNotice"] = notice ? Json(notice->activeSelf()) : Json(nullptr);
}

Json board(const script::GameView& view) {
    const LevelManager* lm = view.board();
    // A null level means there is no board, while a board without buckets gives an empty list.
    if (!lm) return nullptr;
    Json buckets = Json::array();
    for (const Bucket* b : view.buckets()) {
        Json balls = Json::array();
        for (const Ball* ball : script::GameView::balls(*b)) balls.push_back(ballJson(*ball));
        buckets.push_back({{"name", b->n()},
                           {"bucket_id", b->bucket_id},
                           {"isDone", b->isDone},
                           {"isBlank", b->isBlank},
                           {"isEmpty", b->isEmpty},
                           {"pos", vec(b->object().position())},
                           {"balls", balls}});
    }
    return {{"name", lm->object().name()}, {"buckets", buckets}};
}

Json eventJson(const AnalyticsEvent& e) {
    Json params = Json::object();
    // Visiting the variant stores each parameter with its own JSON type, so a number stays a
    // number. The key is captured under a new name because C++17 lambdas can't capture a
    // structured binding directly.
    for (const auto& [key, value] : e.parameters)
        std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    return {{"name", e.name}, {"params", params}};
}

}  // namespace

nlohmann::ordered_json stateDump(Engine* engine, const PreferenceStore& prefs, const SinceLastDump& since) {
    Json j;
    // With no engine the time, frame and load count read 0 instead of null, so they stay numbers.
    j["t"] = engine ? number(engine->time()) : Json(0);
    j["frame"] = engine ? engine->frame() : 0;
    j["scene_loads"] = engine ? engine->sceneLoads() : 0;
    Json stored = Json::object();
    for (const auto& [key, value] : prefs.all()) stored[key] = value;
    j["prefs"] = stored;

    // The view is made even when the engine is null; the sections below depend on whether it
    // yields a controller.
    const script::GameView view(engine);
    const GameManager* gm = view.controller();
    j["GameManager"] = gm ? controller(*gm) : Json(nullptr);
    j["AppConstants"] = settings();
    j["texts"] = gm ? texts(view) : Json(nullptr);
    j["active"] = gm ? screens(view) : Json(nullptr);
    if (gm) addSaveProblemNotice(j, view);
    j["level"] = gm ? board(view) : Json(nullptr);
    // Skipped without a controller, so what it adds is then left out instead of being set to null
    // here.
    if (gm) addProgressDump(j, view);
    j["held"] = view.held() ? ballJson(*view.held()) : Json(nullptr);
    if (engine) dumpPresentation(j, *engine, view);
    addPlayDump(j, engine, prefs);

    addServicesDump(j, engine);

    Json log = Json::array();
    // As log is already an array, the two strings are appended as one inner pair, such as ["info",
    // "text"]. Every level other than Error is written as info.
    for (const LogLine& line : since.log) log.push_back({line.level == LogLevel::Error ? "error" : "info", line.text});
    j["log"] = log;
    Json names = Json::array();
    // "haptics" lists just the operation names, while "haptic_pulses" below is built from the same
    // records in full.
    for (const HapticPulse& p : since.haptics) names.push_back(p.operation);
    j["haptics"] = names;
    j["haptic_pulses"] = hapticPulses(since.haptics);
    // Starting from an explicit array makes a dump without events print [] and not null.
    Json events = Json::array();
    for (const AnalyticsEvent& e : since.analytics) events.push_back(eventJson(e));
    j["analytics"] = events;
    return j;
}

}  // namespace bs::sim
