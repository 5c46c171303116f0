// A minutes:seconds clock on its own label, counting up or down from a start value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class TextLabel;

class TimeCounter : public Component {
public:
    bool downCount = false;
    float start_time = 0;

    void onCreate() override;
    void onUpdate() override;

    // The clock text for a value in seconds: 75.4 reads 01:15, 6000 reads 100:00.
    static std::string format(float seconds);

    float value() const { return timeLeft; }
    const std::string& shown() const { return timeString; }
    const char* kindName() const override { return "TimeCounter"; }
    bool animating() const override { return true; }  // its clock counts every frame

private:
    float timeLeft = 0;
    Ref<TextLabel> text;
    int32_t seconds = 0, minutes = 0;
    std::string timeString;
};

}  // namespace bs
