/*
 * Reports the play helper found in the live scene, and the best stars read from the preference
 * store, which need no engine.
 */
#include "state_dump_play.h"

#include "assist/level_stars.h"
#include "assist/play_assist.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs::sim {

void addPlayDump(nlohmann::ordered_json& dump, Engine* engine, const PreferenceStore& prefs) {
    using Json = nlohmann::ordered_json;
    const SceneObject* holder = engine ? engine->scene().find("PlayAssist") : nullptr;
    const PlayAssist* assist = holder ? holder->getComponent<PlayAssist>() : nullptr;
    if (!assist) {
        dump["play"] = nullptr;
    } else {
        const auto hint = assist->shownHint();
        // A negative par is written as null, so -1 gives null while 0 stays 0.
        dump["play"] = {
            {"moves", assist->moves()},
            {"par", assist->par() >= 0 ? Json(assist->par()) : Json(nullptr)},
            {"hint", hint ? Json{{"from", hint->from}, {"to", hint->to}} : Json(nullptr)},
            {"hint_used", assist->hintUsed()},
            {"replay", assist->replay()},
        };
    }
    // Written outside the branch, so the stars are there even before the first launch.
    dump["stars"] = allBestStars(prefs);
}

}  // namespace bs::sim
