// The grid of one page of the themes screen: which of its 12 themes are unlocked, its random-unlock
// button, and the random unlock itself (pay, highlight the locked themes in a shuffled order, open
// the one the highlight stops on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class Button;
class GameManager;
class SceneObject;
class TextLabel;

class ThemeSelectionBallContainer : public Component {
public:
    static constexpr int32_t kPrice = 300;
    static constexpr float kTick = 0.2f;
    static constexpr float kOpenDelay = 0.4f;

    ThemeSelectionBallContainer();

    std::string selectKey;  // "ball_" or "bucket_"
    std::vector<bool> statues;
    std::vector<Ref<SceneObject>> buttonSprites;  // per id: the picture revealed on unlock
    std::vector<Ref<SceneObject>> hlObjects;      // per id: the highlight frame of the draw
    std::vector<Ref<Button>> buttonScripts;       // per id: the theme button
    Ref<SceneObject> button;                      // the random-unlock button
    Ref<GameManager> gm;
    Ref<TextLabel> coinText;

    void onEnable() override;
    // The page's buttons (buttonSprites to button above) are made when the themes screen first
    // opens: a reader from outside the page has them made first.
    void buildPage() const;
    void FillStatues();
    void RefreshButton();
    void RandomUnlock(Button& b);

    int32_t unlocked() const { return unlockedCount; }
    int32_t tick() const { return animindex; }
    const std::vector<int32_t>& drawOrder() const { return randombuttons; }
    // From the tap until the drawn theme has opened.
    bool unlockRunning() const { return drawing_ || openingPending_; }

    const char* kindName() const override { return "ThemeSelectionBallContainer"; }

private:
    void showButtonUnlessComplete();
    void AnimationStart();
    void DoAnimation();
    void OpenItem();

    int32_t unlockedCount = 0;
    std::vector<int32_t> randombuttons;
    // Declared with the class's other fields; nothing reads them.
    [[maybe_unused]] int32_t lastinsert = 0;
    Ref<Button> RandomButton;
    int32_t animindex = 0;
    [[maybe_unused]] int32_t hide_index = 0;
    bool drawing_ = false, openingPending_ = false;
};

}  // namespace bs
