#include "backends/headless/headless_host.h"

#include <cmath>

#include "engine/host_event.h"

namespace bs {

HeadlessHost::HeadlessHost(int fps, PreferenceStore* store, std::shared_ptr<services::RemoteScript> remote)
    : engine_(std::make_unique<EngineHost>()), frameTime_(1.0f / float(fps > 0 ? fps : 60)) {
    engine_->setPreferenceStore(store ? store : &memoryStore_);
    engine_->services().provide<Vibrator>(vibrator_);
    engine_->services().provide<AnalyticsSink>(analytics_);
    scripted_ = services::provideScriptedServices(*engine_, std::move(remote));
}

HeadlessHost::~HeadlessHost() {
    // The engine's services go with it; these handles must not keep them past it.
    scripted_ = {};
}

void HeadlessHost::frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine_->step(frameTime_);
        drawListStale_ = true;
    }
}

const DrawList& HeadlessHost::drawList() const {
    // Drawing changes nothing in the game, so the list built now is the one the frame would have had.
    if (drawListStale_) {
        engine_->buildDrawList(drawList_);
        drawListStale_ = false;
    }
    return drawList_;
}

void HeadlessHost::advance(float seconds) {
    // Whole frames; a hair of tolerance so 0.55 s at 60 per second is 33 frames, not 34.
    const int n = int(std::ceil(double(seconds) / double(frameTime_) - 1e-4));
    frames(n);
}

void HeadlessHost::tapAt(float x, float y) { deliver(*engine_, {HostEvent::Type::PointerDown, x, y, {}}); }

void HeadlessHost::key(const std::string& name) {
    deliver(*engine_, {HostEvent::Type::KeyDown, 0, 0, name});
    frames(1);
    deliver(*engine_, {HostEvent::Type::KeyUp, 0, 0, name});
}

std::vector<std::string> HeadlessHost::takeHaptics() {
    std::vector<std::string> out;
    const auto& pulses = vibrator_->pulses;
    for (size_t i = hapticsTaken_; i < pulses.size(); ++i) out.push_back(pulses[i].operation);
    hapticsTaken_ = pulses.size();
    return out;
}

std::vector<HapticPulse> HeadlessHost::takePulses() {
    const auto& pulses = vibrator_->pulses;
    std::vector<HapticPulse> out(pulses.begin() + std::ptrdiff_t(hapticsTaken_), pulses.end());
    hapticsTaken_ = pulses.size();
    return out;
}

}  // namespace bs
