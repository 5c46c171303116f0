// The coin balance on the completion screen: it counts up to a new balance, so a player sees the
// level's coins and a rewarded ad's coins arrive. Off screen it jumps straight to the new value.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class TextLabel;

class CoinCounter : public Component {
public:
    static constexpr float kCountSeconds = 0.6f;  // a count of any size takes this long

    Ref<TextLabel> label;  // the label it writes, on the same screen

    // Counts from what is shown now up (or down) to `balance`; at once while the label is not on screen.
    void countTo(int32_t balance);
    // Shows `balance` at once.
    void show(int32_t balance);

    int32_t shown() const { return shown_; }
    int32_t target() const { return target_; }

    void onUpdate() override;
    const char* kindName() const override { return "CoinCounter"; }
    bool animating() const override { return shown_ != target_; }

private:
    void write(int32_t value);
    int32_t from_ = 0, shown_ = 0, target_ = 0;
    float startedAt_ = 0;
};

}  // namespace bs
