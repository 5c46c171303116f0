// The level-completion sequence: interstitial offer and rate prompt, the screen, the level's coins
// and reward-bar share, the bar's animation, then the buttons and the offers a loaded rewarded ad
// allows.
#include <algorithm>
#include <exception>

#include "app/game_manager.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "progress/coin_balance.h"
#include "progress/coin_counter.h"
#include "progress/percent_animation.h"
#include "progress/preference_keys.h"
#include "services/app_constants.h"

namespace bs {

namespace {

// Runs the completion screen as a chain of timed steps: _LevelFinished opens it, SetAmount follows
// 0.2 seconds later and stores the rewards, runAnimation starts 0.5 seconds after that, and the
// end of the bar's animation calls EnableNextLevelButton. The steps share targetAmount,
// last_reward_percent and rewarded_coin, so their order matters. Widgets are reached through
// null-checked references, and a missing one is skipped.
void setText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->text = text;
}

void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace

void GameManager::_LevelFinished() {
    // On a level that carries the rate prompt, ShowInterstitialAd returns by itself, so the prompt
    // opened below has no ad over it.
    if (!AppConstants::showIntersitiaInSceneLoaded && AppConstants::advertiseEnabled) ShowInterstitialAd();
    const bool rateThisLevel = std::find(rateLevel.begin(), rateLevel.end(), current_level) != rateLevel.end();
    if (rateThisLevel && engine().prefs().read(prefkeys::kHasRated, 0) == 0) setActive(UiRateUs, true);
    setText(finish_rewarded_percent_text, "");
    invoke("SetAmount", 0.2f);
    // The completion screen's balance opens on what the player has before this level's coins.
    if (CoinCounter* counter = completionCoins.get()) counter->show(coinBalance(engine().prefs()));
    setActive(UiNextLevel, true);
}

// Credits the level, with no guard of its own against a second run, which would add share and
// coins again; levelEnded_ in LevelIsFinished keeps it to one. A stored 40 plus a fee of 20 gives
// 60: the bar goes to 0.6 and 60 is kept. A stored 80 plus 30 gives 110: the text shows 100 %, the
// bar fills and 0 is kept.
void GameManager::SetAmount() {
    PreferenceStore& prefs = engine().prefs();
    const int32_t total = rewardfees[size_t(std::clamp(current_level, 0, 599))] + prefs.read(prefkeys::kRewardedPercentTotal, 0);
    // Keeps the uncapped total, because EnableNextLevelButton must still see a full bar after the
    // stored share has gone back to 0.
    last_reward_percent = total;
    int32_t shown = total, kept = total;
    if (total >= 100) {
        targetAmount = 1.0f;
        shown = 100;
        kept = 0;  // the bar starts again from empty; any excess is lost
    } else {
        targetAmount = float(total) / 100.0f;
    }
    prefs.write(prefkeys::kRewardedPercentTotal, kept);
    setText(finish_rewarded_percent_text, std::to_string(shown) + " %");

    rewarded_coin = coins[size_t(engine().random().range(0, int32_t(coins.size())))];
    setText(finish_rewarded_coin_text, "+" + std::to_string(rewarded_coin));
    user_coin = creditedBalance(coinBalance(prefs), rewarded_coin);
    // The deal comes on top of the coins credited here: with 20 coins the offer reads 200, and
    // _Get10XCoin later credits those 200 as well.
    const std::string offer = "Get 10X (" + std::to_string(10 * rewarded_coin) + ")";
    setText(get10xtext, offer);
    setText(get10xtext2, offer);
    prefs.write(prefkeys::kUserCoin, user_coin);
    // The play screen's label shows the new balance from the next scene on.
    setText(coinThemeText, std::to_string(user_coin));
    if (CoinCounter* counter = completionCoins.get()) counter->countTo(user_coin);
    invoke("runAnimation", 0.5f);
}

void GameManager::runAnimation() {
    PercentAnimation* bar = pa.get();
    if (!bar) {
        log().error("runAnimation: the completion screen has no reward bar");
        // Without a bar no animation would report its end, so the buttons are enabled directly;
        // otherwise the player could not go on.
        EnableNextLevelButton();
        return;
    }
    bar->targetAmount = targetAmount;
    bar->StartAnimation([this] { EnableNextLevelButton(); });
}

void GameManager::EnableNextLevelButton() {
    log().info("EnableNextLevelButton triggered");
    // A full bar offers the free item and hides the 10X deal; a partial one does the reverse.
    if (last_reward_percent >= 100) {
        try {
            if (rewardedAd && rewardedAd->IsLoaded()) setActive(uiGetFreeItemButton, true);
        } catch (...) {
            // A readiness query that throws costs the player the offer, not the next-level button
            // set below.
            log().error("ex !");
        }
        setActive(uiGet10xButton, false);
        setActive(uiNextLevelButton, true);
        return;
    }
    setActive(uiGetFreeItemButton, false);
    Check10xBonus(current_level);
    setActive(uiNextLevelButton, true);
}

void GameManager::Check10xBonus(int32_t l) {
    // Keeps the index within 0 to 149; level 150 and above get no 10X offer.
    if (l > 149 || l < 0) return;
    try {
        if (bonus10x[size_t(l)] == 1 && rewardedAd && rewardedAd->IsLoaded()) setActive(uiGet10xButton, true);
    } catch (...) {
        log().error("exception !");
    }
}

}  // namespace bs
