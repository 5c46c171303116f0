/*
 * Runs the game on a headless host for the test drivers and turns what a player would do into
 * input events. launch() builds a new host around the caller's preference store, sets the ad
 * network and services, and only then boots the game, so it has to come before any call that
 * reaches the engine. Taps, button presses and keys all go through deliver() followed by frame(),
 * which steps the host and runs the driver's afterFrame check. Parsed level records are shared by
 * all launches in the process.
 */
#include "autoplay_host.h"

#include <map>
#include <mutex>

#include "app/game_manager.h"
#include "backends/boot/boot_game.h"
#include "backends/common/folder_assets.h"
#include "backends/script/bucket_tap.h"
#include "backends/script/game_view.h"
#include "board/level_library.h"
#include "content/bucket_layout.h"
#include "content/game_setup.h"
#include "engine/host_event.h"
#include "platform/move_hints.h"
#include "platform/resources.h"
#include "platform/widgets.h"

namespace bs::sim {

namespace {

std::shared_ptr<FolderAssets> assetsWith(const std::string& levelsDir) {
    auto assets = std::make_shared<FolderAssets>(BALLSORT_ASSETS_DIR);
    if (!levelsDir.empty()) assets->mount("levels", levelsDir);
    return assets;
}

}  // namespace

bool parseAdFill(const std::string& text, AdFill& out) {
    // The names come from adFillName, so parsing and printing cannot drift apart; a new mode has
    // to join this list too. `out` keeps its old value when nothing matches.
    for (AdFill f : {AdFill::Never, AdFill::Always, AdFill::Random, AdFill::PerSeed})
        if (text == adFillName(f)) {
            out = f;
            return true;
        }
    return false;
}

const char* adFillName(AdFill fill) {
    switch (fill) {
        case AdFill::Never: return "never";
        case AdFill::Always: return "always";
        case AdFill::Random: return "random";
        case AdFill::PerSeed: return "per-seed";
    }
    return "?";
}

// The result is never PerSeed, which launch() relies on: seed 7 gives 7 % 3 = 1, so Always.
AdFill adFillFor(AdFill fill, uint64_t seed) {
    if (fill != AdFill::PerSeed) return fill;
    static constexpr AdFill kBySeed[] = {AdFill::Never, AdFill::Always, AdFill::Random};
    return kBySeed[seed % 3];
}

const LevelContainers& levelsFrom(const std::string& levelsDir) {
    // Keyed by the folder string and kept until the process ends. Map entries do not move when
    // others are added, so launch() can hand out a pointer to one. Files changed after the first
    // read are not noticed.
    static std::map<std::string, LevelContainers> parsed;
    auto it = parsed.find(levelsDir);
    if (it == parsed.end()) {
        SlotLayout layout;
        for (int entry = 0; entry < 4; ++entry) layout.points[size_t(entry)] = content::slotPoint(entry);
        Resources resources;
        resources.setAssetSource(assetsWith(levelsDir));
        it = parsed.emplace(levelsDir, LevelLibrary().containers(resources, layout)).first;
    }
    return it->second;
}

AutoplayHost::AutoplayHost(AutoplayHostOptions options, PreferenceStore& store)
    : options_(std::move(options)), store_(store) {}

AutoplayHost::~AutoplayHost() = default;

void AutoplayHost::launch() {
    host_.reset();  // the old application ends first; the store stays
    host_ = std::make_unique<HeadlessHost>(options_.fps, &store_);
    // Counted before the seed is drawn from it, so each launch gets its own: with seed 2 the first
    // launch uses 2000007 and the second 2000008.
    ++launches_;
    switch (adFillFor(options_.adFill, options_.seed)) {
        case AdFill::Always: host_->ads().setFill(true); break;
        // Each run of the application draws anew, the same for the same seed.
        case AdFill::Random: host_->ads().setRandomFill(options_.seed * 1000003 + launches_); break;
        default: break;
    }
    // Services belong to the engine just built, so each launch provides them again, and before
    // bootGame so that the first scene already runs with them.
    if (analytics_) host_->engine().services().provide<AnalyticsSink>(analytics_);
    // The autoplay plays each level's own shortest solution and asks for no hints: without the hint
    // service no level start searches its best possible number of moves, which on the late levels
    // costs more than playing them.
    host_->engine().services().provide<MoveHints>(nullptr);
    GameBoot boot;
    boot.assets = assetsWith(options_.levelsDir);
    boot.records = &levelsFrom(options_.levelsDir);
    boot.seed = options_.seed;
    boot.width = options_.width;
    boot.height = options_.height;
    bootGame(host_->engine(), boot);
}

GameManager* AutoplayHost::controller() {
    if (!host_) return nullptr;
    return script::controllerOf(engine());
}

LevelManager* AutoplayHost::level() { return host_ ? script::boardOf(engine()) : nullptr; }

void AutoplayHost::frame() {
    host_->frames(1);
    // Raised before the check, so afterFrame sees the number of the frame just run. launch() does
    // not reset it: the count spans restarts.
    ++framesRun_;
    if (afterFrame) afterFrame();
}

bool AutoplayHost::tapBucket(Bucket& bucket) {
    const auto point = script::bucketTapPoint(engine(), bucket);
    // No frame runs on this path, so a caller that retries until the tap succeeds has to advance
    // the game itself.
    if (!point) return false;
    tapAt(point->x, point->y);
    return true;
}

void AutoplayHost::tapAt(float x, float y) {
    deliver(engine(), {HostEvent::Type::PointerDown, x, y, {}});
    frame();
}

void AutoplayHost::pressKey(const std::string& key) {
    deliver(engine(), {HostEvent::Type::KeyDown, 0, 0, key});
    frame();
    // The release follows the frame, so the game sees the key held for one frame; the release
    // itself is left for the next frame to act on.
    deliver(engine(), {HostEvent::Type::KeyUp, 0, 0, key});
}

// Only the stored position is used, not the button pointer, so the tap goes to whatever is at that
// point by now.
void AutoplayHost::press(const VisibleButton& button) { tapAt(button.x, button.y); }

std::vector<VisibleButton> AutoplayHost::visibleButtons() {
    std::vector<VisibleButton> out;
    EngineHost& e = engine();
    for (const auto& owned : e.scene().objects()) {
        SceneObject& o = *owned;
        if (!o.alive() || !o.activeInHierarchy()) continue;
        Button* button = o.getComponent<Button>();
        Rect r;
        if (!button || !button->enabled() || !uiScreenRect(o, e.screenWidth(), e.screenHeight(), r)) continue;
        const float x = r.x + r.w / 2, y = r.y + r.h / 2;
        // The centre decides, since that is where press() taps: on a screen 1080 wide, x = 1079.5
        // counts and x = 1080 does not. A button partly off screen stays in the list while its
        // centre is on it.
        if (x < 0 || y < 0 || x >= float(e.screenWidth()) || y >= float(e.screenHeight())) continue;
        VisibleButton v{button, o.name(), x, y, {}};
        for (const Button::Action& a : button->onClick) v.operations.push_back(a.operation);
        out.push_back(std::move(v));
    }
    return out;
}

std::optional<VisibleButton> AutoplayHost::visibleButton(const std::string& name) {
    // With several buttons of the same name, the first in scene order wins.
    for (VisibleButton& b : visibleButtons())
        if (b.name == name) return b;
    return std::nullopt;
}

AdScreen::FullScreen AutoplayHost::fullScreenAd() { return host_->ads().screen().fullScreen; }

// Goes through an ordinary tap on the ad's own close button. A frame runs only when the result is
// true; on false the caller has to step the game.
bool AutoplayHost::closeFullScreenAd() {
    const std::optional<VisibleButton> close = visibleButton("AdClose");
    if (!close) return false;
    press(*close);
    return true;
}

}  // namespace bs::sim
