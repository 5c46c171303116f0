/*
 * Runs one theme page's random unlock as a chain of timed steps. RandomUnlock checks, charges and
 * stores the result at once, DoAnimation then moves the highlight through the shuffled ids on a
 * repeating timer, and OpenItem follows after a delay to put the drawn theme in use. FillStatues
 * rereads the store into the lock flags and the count that decides whether the unlock button
 * shows. The steps share randombuttons and animindex, so the list must stay unchanged from the tap
 * until OpenItem has run.
 */
#include "progress/theme_selection_ball_container.h"

#include <utility>

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ref_setters.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progress/coin_balance.h"
#include "progress/preference_keys.h"

namespace bs {

// The timers find DoAnimation and OpenItem by these strings, so renaming one means changing its
// invoke, invokeRepeating and cancelInvoke calls too.
ThemeSelectionBallContainer::ThemeSelectionBallContainer() {
    defineOperation("RefreshButton", [this] { RefreshButton(); });
    defineOperation("FillStatues", [this] { FillStatues(); });
    // The page's random-unlock button passes itself.
    defineOperation("RandomUnlock", [this] {
        if (Button* b = button ? button->getComponent<Button>() : nullptr) RandomUnlock(*b);
    });
    defineOperation("DoAnimation", [this] { DoAnimation(); });
    defineOperation("OpenItem", [this] { OpenItem(); });
}

void ThemeSelectionBallContainer::onEnable() {
    FillStatues();
    showButtonUnlessComplete();
}

// Relies on the count from the latest FillStatues, so that has to run first; at 11 of 12 the
// button still shows.
void ThemeSelectionBallContainer::showButtonUnlessComplete() { setActive(button, unlockedCount != 12); }

void ThemeSelectionBallContainer::buildPage() const { object().scene().buildDeferredUnder(object()); }

void ThemeSelectionBallContainer::FillStatues() {
    buildPage();
    unlockedCount = 0;
    statues.clear();
    for (int32_t i = 0; i < 12; ++i) {
        // An absent key reads as 1, so that theme counts as unlocked, and RandomUnlock, which uses
        // the same default, leaves it out of the draw.
        const int32_t v = engine().prefs().read(selectKey + std::to_string(i), 1);
        statues.push_back(v == 1);
        if (v == 1) {
            ++unlockedCount;
        } else if (size_t(i) < buttonScripts.size()) {
            // Buttons are only switched off here, never back on, which is why OpenItem enables the
            // drawn theme's button itself.
            if (Button* b = buttonScripts[size_t(i)].get()) b->setEnabled(false);
        }
    }
}

void ThemeSelectionBallContainer::RefreshButton() {
    FillStatues();
    showButtonUnlessComplete();
    log().info(object().name() + " RefreshButton :" + std::to_string(statues.size()));
}

void ThemeSelectionBallContainer::RandomUnlock(Button& b) {
    buildPage();
    PreferenceStore& prefs = engine().prefs();
    // A draw needs a locked theme, and one draw at a time: the button is interactable again during
    // the last 0.4 s before the drawn theme opens. Refused before anything is paid.
    if (drawing_ || openingPending_) return;
    bool anyLocked = false;
    for (int32_t i = 0; i < 12 && !anyLocked; ++i) anyLocked = prefs.read(selectKey + std::to_string(i), 1) != 1;
    if (!anyLocked) return;

    const int32_t c = coinBalance(prefs);
    // Exactly 300 coins is enough and leaves a balance of 0.
    if (c < kPrice) return;

    // Kept so that DoAnimation can make the same button interactable again when the highlight
    // ends.
    RandomButton = &b;
    b.interactable = false;

    statues.clear();
    for (int32_t i = 0; i < 12; ++i) statues.push_back(prefs.read(selectKey + std::to_string(i), 1) == 1);
    randombuttons.clear();
    for (int32_t i = 0; i < 12; ++i)
        if (!statues[size_t(i)]) randombuttons.push_back(i);
    const int32_t n = int32_t(randombuttons.size());
    Random& random = engine().random();
    // Each place k swaps with one from k to the end, so every locked id stays in the list exactly
    // once. With 3, 5, 9 and picks 2, 1, 2 the list becomes 9, 5, 3, and theme 3 is the one drawn.
    for (int32_t k = 0; k < n; ++k) std::swap(randombuttons[size_t(k)], randombuttons[size_t(random.range(k, n))]);

    // The draw is decided now: its theme is the last entry. The price and the unlock are stored
    // together, so a game quit or killed while the highlight runs keeps both or neither; the
    // animation only reveals what is already saved.
    prefs.beginBatch();
    prefs.write(prefkeys::kUserCoin, c - kPrice);
    prefs.write(selectKey + std::to_string(randombuttons.back()), 1);
    prefs.commitBatch();
    if (TextLabel* label = coinText.get()) label->text = std::to_string(c - kPrice);
    if (GameManager* g = gm.get()) g->UpdateCoin();
    drawing_ = true;
    AnimationStart();
}

void ThemeSelectionBallContainer::AnimationStart() {
    animindex = 0;
    // Three locked themes take four ticks, three to light a frame and one to finish, so the
    // highlight ends after about 0.8 s and the theme opens 0.4 s later.
    invokeRepeating("DoAnimation", kTick, kTick);
}

void ThemeSelectionBallContainer::DoAnimation() {
    buildPage();
    const int32_t n = int32_t(randombuttons.size());
    const auto frame = [this](int32_t id) -> const Ref<SceneObject>& {
        static const Ref<SceneObject> none;
        return size_t(id) < hlObjects.size() ? hlObjects[size_t(id)] : none;
    };
    // The previous frame goes dark before the next one lights; on the finishing tick this clears
    // the last frame as well.
    if (animindex > 0) setActive(frame(randombuttons[size_t(animindex - 1)]), false);
    if (animindex < n) {
        setActive(frame(randombuttons[size_t(animindex)]), true);
        ++animindex;
        log().info("Tick " + std::to_string(animindex) + "  " + std::to_string(n));
        return;
    }
    invoke("OpenItem", kOpenDelay);
    if (Button* b = RandomButton.get()) b->interactable = true;
    cancelInvoke("DoAnimation");
    drawing_ = false;
    openingPending_ = true;
}

void ThemeSelectionBallContainer::OpenItem() {
    buildPage();
    openingPending_ = false;
    // After a full run animindex equals the list's size, so the id below is the last entry, the
    // one whose unlock was stored at the tap.
    if (animindex < 1 || size_t(animindex) > randombuttons.size()) return;
    const int32_t id = randombuttons[size_t(animindex - 1)];
    PreferenceStore& prefs = engine().prefs();  // the unlock itself was stored at the tap
    if (size_t(id) < buttonSprites.size()) setActive(buttonSprites[size_t(id)], true);
    if (size_t(id) < hlObjects.size()) setActive(hlObjects[size_t(id)], false);

    Scene& scene = object().scene();
    // A match at position 0 means the key starts with "ball"; any other key is handled as a bucket
    // page.
    if (selectKey.rfind("ball", 0) == 0) {
        prefs.write(prefkeys::kBallTheme, id);
        const std::vector<Ball*> balls = scene.findComponents<Ball>();
        log().info("change Theme : " + std::to_string(balls.size()));
        for (Ball* b : balls) b->ChangeBallTheme(id);
    } else {
        prefs.write(prefkeys::kBucketTheme, id);
        for (Bucket* b : scene.findComponents<Bucket>()) b->ChangeBucketTheme(id);
    }
    FillStatues();
    if (size_t(id) < buttonScripts.size())
        if (Button* b = buttonScripts[size_t(id)].get()) b->setEnabled(true);
}

}  // namespace bs
