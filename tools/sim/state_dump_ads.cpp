/*
 * Copies what the engine's ad, link and remote configuration services have recorded into the dump.
 * addServicesDump looks up each service by its interface and casts it to the concrete type that
 * keeps records; another implementation, or no engine, gives null, an empty list or no key,
 * depending on the section. adsJson turns the ad network's records into JSON with the enum
 * helpers. The controller's ad fields go in last, and only if the "GameManager" section is already
 * an object.
 */
#include "state_dump_ads.h"

#include "app/game_manager.h"
#include "backends/script/game_view.h"
#include "engine/engine_host.h"
#include "backends/services/ad_network_core.h"
#include "backends/services/scripted_remote_config.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/open_url.h"

namespace bs::sim {

namespace {

using Json = nlohmann::ordered_json;

const char* childDirected(AdRequest::ChildDirected c) {
    return c == AdRequest::ChildDirected::Yes ? "true" : c == AdRequest::ChildDirected::No ? "false" : "unset";
}

const char* treatment(RequestConfiguration::ChildDirectedTreatment t) {
    using T = RequestConfiguration::ChildDirectedTreatment;
    return t == T::True ? "true" : t == T::False ? "false" : "unspecified";
}

// Returns null when neither kind is up, so adsJson has to test the pointer before it builds a JSON
// string from it.
const char* fullScreenName(AdScreen::FullScreen f) {
    return f == AdScreen::FullScreen::Interstitial ? "interstitial" : f == AdScreen::FullScreen::Rewarded ? "rewarded" : nullptr;
}

Json adsJson(const services::AdNetworkCore& network) {
    Json ads = Json::array();
    for (const services::AdRecordView& r : network.records()) {
        Json requests = Json::array();
        for (const AdRequest& q : r.requests)
            requests.push_back(
                {{"test_devices", q.testDevices}, {"keywords", q.keywords}, {"child_directed", childDirected(q.childDirected)}});
        ads.push_back({{"id", r.id},
                       {"kind", services::adKindName(r.kind)},
                       {"unit", r.unit},
                       {"state", services::adStateName(r.state)},
                       {"requests", requests},
                       {"shows", r.shows},
                       {"rewards", r.rewards},
                       {"load_failure", r.lastError}});
    }
    const RequestConfiguration config = network.requestConfiguration();
    const AdScreen screen = network.screen();
    const char* full = fullScreenName(screen.fullScreen);
    return {{"initializations", network.initializations()},
            {"pause_while_full_screen", network.pauseWhileFullScreen()},
            {"request_configuration",
             {{"child_directed_treatment", treatment(config.tagForChildDirectedTreatment)}, {"test_devices", config.testDeviceIds}}},
            {"screen", {{"banner", screen.banner}, {"full_screen", full ? Json(full) : Json(nullptr)}, {"closable", screen.closable}}},
            {"ads", ads}};
}

}  // namespace

void addServicesDump(Json& j, Engine* engine) {
    AdNetwork* network = engine ? engine->services().find<AdNetwork>() : nullptr;
    const auto* core = dynamic_cast<const services::AdNetworkCore*>(network);
    j["ads"] = core ? adsJson(*core) : Json(nullptr);
    // Indexing a null value by key would turn it into an object, so the core test keeps "ads" null
    // when there is no readable ad network.
    if (const auto* host = dynamic_cast<const EngineHost*>(engine); core && host) j["ads"]["game_time_paused"] = host->gameTimePaused();

    const auto* urls = dynamic_cast<const RecordingUrlOpener*>(engine ? engine->services().find<UrlOpener>() : nullptr);
    j["opened_urls"] = urls ? Json(urls->opened) : Json::array();

    const auto* remote = dynamic_cast<const services::ScriptedRemoteConfig*>(engine ? engine->services().find<RemoteConfig>() : nullptr);
    // The key is left out when the service is absent, unlike "ads", which becomes null. The cast
    // drops const only to call script(), from which the fetches are read.
    if (remote) j["remote"] = {{"active", remote->state().active()}, {"fetches", const_cast<services::ScriptedRemoteConfig*>(remote)->script().fetches}};

    const GameManager* gm = engine ? script::controllerOf(*engine) : nullptr;
    // Looking the section up inserts a null entry if it is missing, and is_object() then skips the
    // fields.
    if (gm && j["GameManager"].is_object()) {
        Json& g = j["GameManager"];
        g["bypassIntersitial"] = gm->bypassIntersitial;
        g["rewarded_coin"] = gm->rewarded_coin;
        g["bannerView"] = bool(gm->bannerView);
        g["rewardedAd"] = bool(gm->rewardedAd);
    }
}

}  // namespace bs::sim
