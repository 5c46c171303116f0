#include "progress/time_counter.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

namespace bs {

namespace {
// Fields of nine or less get a leading zero (a negative field too, as the clock has always shown).
std::string field(int32_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string TimeCounter::format(float value) {
    const int32_t s = int32_t(value) % 60;  // truncated, remainder with the sign of the dividend
    const int32_t m = int32_t(std::floor(value / 60));
    return field(m) + ":" + field(s);
}

void TimeCounter::onCreate() {
    text = object().getComponent<TextLabel>();
    if (TextLabel* label = text.get()) label->text = "00:00";
    timeLeft = start_time;
}

void TimeCounter::onUpdate() {
    timeLeft += downCount ? -engine().deltaTime() : engine().deltaTime();
    seconds = int32_t(timeLeft) % 60;
    minutes = int32_t(std::floor(timeLeft / 60));
    timeString = field(minutes) + ":" + field(seconds);
    if (TextLabel* label = text.get()) label->text = timeString;
}

}  // namespace bs
