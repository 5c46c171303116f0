// The random-unlock button says when it cannot act: with fewer coins than the price it turns grey
// and reads "Need 300 coins" instead of "Random" and the price, and a press gives it a light shake
// (none while effects are reduced). The unlock itself is untouched: a press still reaches it, and
// it still does nothing when the coins are short. While a draw runs the button keeps its look.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {
class Image;
class SceneObject;
class TextLabel;
class ThemeSelectionBallContainer;
}  // namespace bs

namespace bs::content {

class RandomUnlockRefusal : public Component {
public:
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr Color kRefusedColor{0.36f, 0.39f, 0.45f, 1};

    RandomUnlockRefusal();

    Ref<ThemeSelectionBallContainer> grid;
    Ref<Image> face;
    Ref<TextLabel> caption;
    std::vector<Ref<SceneObject>> priceParts;  // the coin and the price, hidden while refused

    void onEnable() override { follow(); }
    void onUpdate() override;
    // Bound before the unlock on the button: a press that meets too few coins shakes it.
    void RefuseWhenShort();

    // Grey with "Need 300 coins": the coins are short and no draw is running.
    bool refused() const { return refused_; }
    bool shaking() const { return shakeAge_ >= 0; }

    const char* kindName() const override { return "RandomUnlockRefusal"; }

private:
    bool coinsShort();
    void follow();
    void shake();

    bool refused_ = false;
    bool styled_ = false;
    Color normalColor_;
    float shakeAge_ = -1;  // seconds since the refused press; negative when still
    bool placed_ = false;
    Vec2 baseMin_, baseMax_;
};

}  // namespace bs::content
