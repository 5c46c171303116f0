#include "backends/headless/headless_host.h"

#include <cmath>

namespace bs {

namespace {
std::vector<std::string> g_played;
void record(const std::string& operation) { g_played.push_back(operation); }
}  // namespace

HeadlessHost::HeadlessHost(int fps, PreferenceStore* store)
    : engine_(std::make_unique<Engine>()), frameTime_(1.0f / float(fps > 0 ? fps : 60)) {
    engine_->setPreferenceStore(store ? store : &memoryStore_);
    Haptics::setVibrator(&vibrator_);
    Haptics::setRecorder(&record);
    g_played.clear();
}

HeadlessHost::~HeadlessHost() {
    Haptics::setVibrator(nullptr);
    Haptics::setRecorder(nullptr);
    engine_.reset();
}

void HeadlessHost::frames(int count) {
    for (int i = 0; i < count; ++i) engine_->step(frameTime_);
}

void HeadlessHost::advance(float seconds) {
    // Whole frames; a hair of tolerance so 0.55 s at 60 per second is 33 frames, not 34.
    const int n = int(std::ceil(double(seconds) / double(frameTime_) - 1e-4));
    frames(n);
}

void HeadlessHost::tapAt(float x, float y) { engine_->pressPointer(x, y); }

void HeadlessHost::key(const std::string& name) {
    engine_->pressKey(name);
    engine_->step(frameTime_);
    engine_->releaseKey(name);
}

std::vector<std::string> HeadlessHost::takeHaptics() {
    std::vector<std::string> out;
    out.swap(g_played);
    return out;
}

}  // namespace bs
