#include "simulator.h"

#include <iterator>
#include <ostream>

#include "backends/boot/boot_game.h"
#include "backends/common/folder_assets.h"
#include "backends/services/settings_file.h"
#include "platform/log.h"
#include "state_dump.h"

namespace bs::sim {

Simulator::Simulator(SimOptions options, PreferenceStore& store) : options_(std::move(options)), store_(store) {}

Simulator::~Simulator() = default;

void Simulator::stashRecords() {
    if (!host_) return;
    const auto played = host_->takePulses();
    haptics_.insert(haptics_.end(), played.begin(), played.end());
    auto events = host_->analytics().take();
    analytics_.insert(analytics_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void Simulator::launch() {
    // The old application ends first: its engine goes, the store stays.
    stashRecords();
    host_.reset();
    host_ = std::make_unique<HeadlessHost>(options_.fps, &store_, services_.remote());
    services_.applyTo(host_->ads());
    EngineHost& engine = host_->engine();
    if (!options_.servicesFile.empty())
        engine.services().provide<ServicesSettings>(
            std::make_shared<ServicesSettings>(services::readServicesSettings(options_.servicesFile, true)));
    auto assets = std::make_shared<FolderAssets>(BALLSORT_ASSETS_DIR);
    if (!options_.levelsDir.empty()) assets->mount("levels", options_.levelsDir);
    GameBoot boot;
    boot.assets = std::move(assets);
    boot.seed = options_.seed;
    boot.width = options_.width;
    boot.height = options_.height;
    boot.scene = options_.scene;
    bootGame(engine, boot);
}

void Simulator::frames(int count) {
    if (host_) host_->frames(count);
}

void Simulator::dump(std::ostream& out) {
    stashRecords();
    SinceLastDump since{log().take(), std::exchange(haptics_, {}), std::exchange(analytics_, {})};
    // Log lines can quote outside input (a file's path, a damaged file's bytes): bytes that are no
    // UTF-8 are written as U+FFFD rather than stopping the run.
    out << stateDump(engine(), store_, since).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << std::endl;
}

}  // namespace bs::sim
