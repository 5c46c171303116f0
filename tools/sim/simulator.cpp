#include "simulator.h"

#include <iterator>
#include <ostream>

#include "app/fresh_run.h"
#include "content/game_setup.h"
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
    startFreshRun();
    host_ = std::make_unique<HeadlessHost>(options_.fps, &store_);
    EngineHost& engine = host_->engine();
    engine.setScreenSize(options_.width, options_.height);
    if (options_.seed) engine.random().setSeed(*options_.seed);
    content::GameSetup setup;
    if (!options_.levelsDir.empty()) setup.levelsDir = options_.levelsDir;
    content::installGame(engine, setup);
    engine.launch(options_.scene);
}

void Simulator::frames(int count) {
    if (host_) host_->frames(count);
}

void Simulator::dump(std::ostream& out) {
    stashRecords();
    SinceLastDump since{log().take(), std::exchange(haptics_, {}), std::exchange(analytics_, {})};
    out << stateDump(engine(), store_, since).dump() << std::endl;
}

}  // namespace bs::sim
