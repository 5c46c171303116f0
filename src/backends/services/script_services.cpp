/*
 * Sets up the scripted services of one run and carries out the script lines that steer them.
 * Remote and dependency commands only write to the shared RemoteScript, which a
 * ScriptedRemoteConfig made with the same pointer reads at its next call. Ad commands other than
 * fill act at once on the running network. The fill setting is also kept here, so that applyTo can
 * hand it to the network of a later run.
 */
#include "backends/services/script_services.h"

#include <chrono>

#include "backends/services/solver_move_hints.h"

#include "engine/engine_host.h"

namespace bs::services {

// The returned struct keeps the concrete types, so a host can steer the very objects that the
// engine gets as interfaces. A null remote is passed on as it is, and ScriptedRemoteConfig then
// makes a script of its own.
ScriptedServices provideScriptedServices(EngineHost& engine, std::shared_ptr<RemoteScript> remote) {
    ScriptedServices s{std::make_shared<ScriptedAdNetwork>(engine),
                       std::make_shared<ScriptedRemoteConfig>(engine, std::move(remote)),
                       std::make_shared<RecordingUrlOpener>()};
    engine.services().provide<AdNetwork>(s.ads);
    engine.services().provide<RemoteConfig>(s.remote);
    engine.services().provide<UrlOpener>(s.urls);
    // Answered with the next frame, the same frame on every machine: scripted runs and pictures
    // show the same hint everywhere.
    // Bounded by the states it may store, never by the clock, so a slow or busy machine (a sanitizer
    // build) gives the same answers.
    solver::Limits limits;
    limits.time_budget = std::chrono::hours(1);
    engine.services().provide<MoveHints>(std::make_shared<SolverMoveHints>(SolverMoveHints::Where::InFrame, limits));
    return s;
}

const char* scriptServicesLanguage() {
    return "  remote KEY VALUE    what the next successful remote fetch serves for KEY\n"
           "  remote-fetch ok|fail|throttle|cancel|pending   how remote fetches end from now on (default ok)\n"
           "  deps ok|fail        how the services' dependency check ends (default ok)\n"
           "  ad fill on|off      every ad load fills at the next frame (default off: nothing fills)\n"
           "  ad loaded KIND      the latest pending KIND load fills (banner, interstitial, rewarded)\n"
           "  ad failed KIND MSG  the latest pending KIND load fails with MSG\n"
           "  ad earned           the shown rewarded ad reports its reward\n"
           "  ad closed           the full-screen ad on display is closed\n";
}

// Needs at least one word, since w[0] is read first. ok is only ever set to false here, so the
// caller sets it to true beforehand. A line that is none of these commands returns false and
// leaves ok and error alone.
bool ScriptServices::command(const std::vector<std::string>& w, ScriptedAdNetwork* ads, bool& ok, std::string& error) {
    const std::string& cmd = w[0];
    // Returns true even for a bad line: the line was meant for these commands, and ok carries the
    // failure.
    const auto fail = [&](const std::string& why) {
        ok = false;
        error = why;
        return true;
    };
    if (cmd == "remote") {
        if (w.size() != 3) return fail("remote takes 2 arguments: KEY VALUE");
        remote_->served[w[1]] = w[2];
        return true;
    }
    if (cmd == "remote-fetch") {
        // parseFetchOutcome writes straight into the shared script and leaves the former outcome
        // in place when the name is unknown.
        if (w.size() != 2 || !parseFetchOutcome(w[1], remote_->fetch))
            return fail("remote-fetch takes one of ok, fail, throttle, cancel, pending");
        return true;
    }
    if (cmd == "deps") {
        if (w.size() != 2 || (w[1] != "ok" && w[1] != "fail")) return fail("deps takes ok or fail");
        remote_->dependenciesOk = w[1] == "ok";
        return true;
    }
    if (cmd != "ad") return false;
    if (w.size() < 2) return fail("ad takes fill, loaded, failed, earned or closed");
    const std::string& what = w[1];
    if (what == "fill") {
        if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return fail("ad fill takes on or off");
        // Stored before ads is tested for null, so the setting can be given before launch.
        fill_ = w[2] == "on";
        if (ads) ads->setFill(fill_);
        return true;
    }
    if (!ads) return fail("ad " + what + " needs a running application: launch first");
    AdKind kind;
    if (what == "loaded" || what == "failed") {
        if (w.size() < 3 || !parseAdKind(w[2], kind)) return fail("ad " + what + " takes banner, interstitial or rewarded");
        if (what == "loaded") {
            if (w.size() != 3) return fail("ad loaded takes one KIND");
            if (!ads->loaded(kind)) return fail("ad loaded: no " + w[2] + " load is pending");
            return true;
        }
        std::string message;
        // Joins the words after KIND with single spaces: "ad failed banner No fill today" gives
        // "No fill today", and no words give an empty message.
        for (size_t i = 3; i < w.size(); ++i) message += (i > 3 ? " " : "") + w[i];
        if (!ads->failed(kind, message)) return fail("ad failed: no " + w[2] + " load is pending");
        return true;
    }
    if (what == "earned") {
        if (w.size() != 2) return fail("ad earned takes no arguments");
        if (!ads->earned()) return fail("ad earned: no rewarded ad was shown");
        return true;
    }
    if (what == "closed") {
        if (w.size() != 2) return fail("ad closed takes no arguments");
        if (!ads->closed()) return fail("ad closed: no full-screen ad is on display");
        return true;
    }
    return fail("ad takes fill, loaded, failed, earned or closed");
}

}  // namespace bs::services
