// The random-unlock button says when it cannot act: with fewer coins than the price it turns grey
// and reads "Need 300 coins" instead of "Random" and the price, before any press. The unlock itself
// is untouched: a press still reaches it, and with the coins short it changes nothing and shows
// nothing, the button not even moving. While a draw runs the button keeps its look.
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
    static constexpr Color kRefusedColor{0.36f, 0.39f, 0.45f, 1};

    Ref<ThemeSelectionBallContainer> grid;
    Ref<Image> face;
    Ref<TextLabel> caption;
    std::vector<Ref<SceneObject>> priceParts;  // the coin and the price, hidden while refused

    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }

    // Grey with "Need 300 coins": the coins are short and no draw is running.
    bool refused() const { return refused_; }

    const char* kindName() const override { return "RandomUnlockRefusal"; }

private:
    bool coinsShort();
    void follow();

    bool refused_ = false;
    bool styled_ = false;
    Color normalColor_;
};

}  // namespace bs::content
