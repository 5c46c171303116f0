// What the next frames need: whether anything but the water and the shine moves soon, and when the
// next timed call is due. Hosts draw an idle board at a reduced rate (or not at all with a still
// backdrop) and wake for input and for the next due call.
#include <algorithm>
#include <limits>

#include "engine/engine_host.h"
#include "engine/scene_access.h"
#include "platform/ads.h"
#include "platform/render_components.h"

namespace bs {

namespace {

// A full-screen ad whose seconds are still counting down redraws its countdown line.
bool adCountingDown(const Services& services) {
    const AdNetwork* network = services.find<AdNetwork>();
    if (!network) return false;
    const AdScreen screen = network->screen();
    switch (screen.fullScreen) {
        case AdScreen::FullScreen::None: return false;
        case AdScreen::FullScreen::Interstitial: return !screen.closable;
        case AdScreen::FullScreen::Rewarded: return !screen.rewardEarned;
    }
    return false;
}

}  // namespace

bool EngineHost::animating(double horizonSeconds) const {
    if (tweens_.running() > 0 || pendingLoad_ >= 0) return true;
    if (secondsUntilDue() <= horizonSeconds) return true;
    if (adCountingDown(services_)) return true;
    std::vector<ParticleDraw> particles;
    for (const auto& object : SceneAccess::objects(*scene_)) {
        if (!object->alive() || !object->activeInHierarchy()) continue;
        for (const auto& component : SceneAccess::components(*object)) {
            const Component& c = *component;
            if (!c.started() || !c.enabled()) continue;
            if (c.animating()) return true;
            if (const auto* source = dynamic_cast<const ParticleSource*>(&c)) {
                source->collectParticles(particles);
                if (!particles.empty()) return true;
            }
        }
    }
    return false;
}

double EngineHost::secondsUntilDue() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (gameTimePaused_) return kNever;
    double due = kNever;
    for (const Invocation& inv : invocations_)
        if (inv.target) due = std::min(due, inv.due);
    for (const RunningRoutine& r : routines_)
        if (r.owner && !r.routine.done()) due = std::min(due, r.routine.wakeAt());
    return due == kNever ? kNever : std::max(0.0, due - time_);
}

}  // namespace bs
