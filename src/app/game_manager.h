// The one controller of the game scene. Its fields and operations are split by the part of the game
// that uses them, one file each (game_manager_<part>.cpp), in this order: start-up and loading,
// moves, level end, coins, the completion screen, leaving a level, the themes screen, banner and
// interstitial ads, rewarded ads, the rate prompt, the settings screen. Each file registers its own
// named operations; the blocks below follow the same order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace bs {

class Ball;
class BannerView;
class Button;
class Engine;
class GameThread;
class Image;
class PercentAnimation;
class RewardedAd;
class ThemeSelectionBallContainer;
class CoinCounter;
struct AdRequest;
struct InitializationStatus;
class Background;
class Bucket;
class LevelItems;
class LevelManager;
class SceneObject;
class ServicesHelper;
class TextLabel;
struct LevelItem;

class GameManager : public Component {
public:
    // The pending benefit of a rewarded ad; stored as a 32-bit integer.
    enum RewardedResult : int32_t {
        coin_250 = 0,
        skiplevel = 1,
        unlock_bucket = 2,
        unlock_ball = 3,
        none = 4,
        get10X = 5,
        freeItem = 6,
    };

    GameManager();
    const char* kindName() const override { return "GameManager"; }
    // A lifted ball waits for the drop: the board is drawn at the full rate meanwhile.
    bool animating() const override { return isPicked; }

    // --- start-up and loading (game_manager_startup.cpp; references come from the scene) ---
    bool activated = false;  // the scene sets it; false builds no board
    bool isClickAvailable = true;
    int32_t current_level = 0;
    float startTime = 0;
    int32_t user_coin = 0;
    Ref<LevelItems> container_1, container_2, container_3, container_4;
    Ref<LevelItems> level_item_container;
    int32_t leveloffset = 0;
    Ref<TextLabel> LevelString, LevelStringEndUI, UserCoin;
    Ref<SceneObject> UiAllLevelsFinished, UITutorial, TutorialLevel;
    Ref<TextLabel> textNextLevel, textNextLevel2;
    std::vector<Ref<SceneObject>> ball_meshes, bucket_meshes;  // one object per theme, holding its mesh
    Ref<Background> bg;
    Ref<ServicesHelper> fbh;
    bool testMode = false;
    // Shown instead of a board when the level's records were refused.
    Ref<SceneObject> levelDataDamaged;

    // Scene start: services, tutorial or all-levels-finished screen, or the board of the stored level.
    void onStart() override;
    void LoadLevel();
    void SetLevel(int32_t level);
    // The board built by LoadLevel, or null.
    LevelManager* levelManager() const;

    // --- moves (game_manager_moves.cpp) ---
    bool isPicked = false;
    Ref<Ball> ball;
    Ref<Bucket> bucket;  // the bucket of the latest handled tap

    void Clicked(Bucket& b);
    void updateMoveAnimation(const Tween& tween);
    void completePickAnimation(const Tween& tween);
    void completePushAnimation(const Tween& tween);

    // --- level end (game_manager_level_end.cpp) ---
    float kacsn = 0;  // seconds the level took
    Ref<SceneObject> particles;

    void LevelIsFinished();
    // The level end already ran in this scene: the board takes no more taps.
    bool levelEnded() const { return levelEnded_; }

    // --- coins (game_manager_coins.cpp) ---
    Ref<TextLabel> coinThemeText;
    // The balance on the completion screen, a control of its own: it counts up when
    // the level's coins or a rewarded ad's coins are paid.
    Ref<CoinCounter> completionCoins;

    void UpdateCoin();

    // --- the completion screen (game_manager_completion.cpp) ---
    // Fixed tables, built once per process.
    const std::vector<int32_t>& rewardfees;  // 600 entries
    const std::vector<int32_t>& bonus10x;    // 150 entries
    const std::vector<int32_t>& coins;
    float targetAmount = 0.1f;
    int32_t last_reward_percent = 0;
    int32_t rewarded_coin = 0;
    Ref<PercentAnimation> pa;
    Ref<SceneObject> UiNextLevel, UiRateUs, UIsupriseResult;
    Ref<SceneObject> uiNextLevelButton, uiGet10xButton, uiGetFreeItemButton;
    Ref<TextLabel> finish_rewarded_percent_text, finish_rewarded_coin_text, get10xtext, get10xtext2;

    void _LevelFinished();
    void SetAmount();
    void runAnimation();
    void EnableNextLevelButton();
    void Check10xBonus(int32_t l);

    // --- leaving a level: next level, restart, reset (game_manager_navigation.cpp) ---
    std::vector<Ref<SceneObject>> levels;  // authored; only its count is read

    void LoadNextLevel();
    void LevelRestart();
    void ResetGame();
    void WaitUpdate();

    // --- the themes screen (game_manager_themes.cpp) ---
    Ref<SceneObject> UiThemes, uiBallSelection, uiBucketSelection, p1, p2, p3;
    Ref<ThemeSelectionBallContainer> ThemeBallSelection, ThemeBucketSelection;

    void ThemeSelection();
    void ShowBucketSelectionPage();
    void ShowBallSelectionPage();
    void ResetThemeSelection();
    void a1_update(const Tween& t);
    void a2_update(const Tween& t);
    void b1_update(const Tween& t);
    void b2_update(const Tween& t);
    void a1_complete(const Tween& t);
    void ShowBucketsDone(const Tween& t);
    void ShowBallsDone(const Tween& t);
    void CloseThemeResetAnimations(const Tween& t);

    // --- banner and interstitial ads (game_manager_ads.cpp) ---
    std::shared_ptr<RewardedAd> rewardedAd;  // none until InitAds has run
    std::shared_ptr<BannerView> bannerView;  // this scene's banner
    bool bypassIntersitial = false;          // skip the next interstitial offer
    // The banner's and the rewarded ad's callbacks, re-raised on the game thread without data.
    Event OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent, OnUserEarnedRewardEvent,
        OnAdClosedEvent, OnAdLeavingApplicationEvent;

    void InitAds();
    // Called by the network on any thread: it only hands a log line to the game thread.
    static void HandleInitCompleteAction(const GameThread& gameThread, const InitializationStatus& status);
    AdRequest CreateAdRequest() const;
    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    void onDestroy() override;

    // --- rewarded ads (game_manager_rewarded.cpp) ---
    RewardedResult rewarded_result = none;
    Ref<SceneObject> buttonSkip, buttonWatchWideo;  // UiRateUs, UIsupriseResult: with the completion screen

    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void Get10XCoin(Button& b);
    void GetFreeItem(Button& b);
    void WatchVideoAndSkipLevel();
    void WatchAndEarn250coin(Button& b);
    void UserEarned();
    void _Get10XCoin();
    void EnableRewardedButtons();
    void DisableRewardedButtons();
    // The rewarded ad was closed: the skip and 250-coin buttons hide, and after one of their own
    // deals the ad loads again so that they come back.
    void RewardedAdClosed();

    // --- the rate prompt (game_manager_rate.cpp) ---
    const std::vector<int32_t>& rateLevel;  // fixed table: the levels that carry the prompt

    void RateYes();

    // --- the settings screen: the vibration switch (game_manager_settings.cpp) ---
    Ref<SceneObject> UiSettings;           // the settings panel, shown and hidden by the UI
    Ref<SceneObject> UiNoVibrationSprite;  // active exactly while vibration is off

    void ToogleVibration();
    void RefreshPauseScreen();

private:
    // The named operations of each part, registered by its own file.
    void defineStartupOperations();
    void defineLevelEndOperations();
    void defineCoinOperations();
    void defineCompletionOperations();
    void defineNavigationOperations();
    void defineThemeOperations();
    void defineAdOperations();
    void defineRewardedOperations();
    void defineRateOperations();
    void defineSettingsOperations();

    // start-up and loading
    LevelItems* containerFor(int32_t level, int32_t& offset) const;
    void placeFloor(const LevelManager& lm) const;
    void showLevelDataDamaged();
    Ref<LevelManager> level_;

    // moves
    void startPick(Bucket& source);
    void startPush(Bucket& target);

    // level end
    bool levelEnded_ = false;

    // banner and interstitial ads
    bool carriesRatePrompt() const;

    // rewarded ads: one grant per show
    // The rewarded ad's callbacks, each re-raised on its event on the game thread.
    void attachRewardedCallbacks(RewardedAd& ad);
    // Set when a loaded rewarded ad is asked to show on a free screen, spent by the grant: a network
    // that reports the reward of one show twice must not pay twice.
    bool rewardOwed_ = false;
};

// The three-digit number shown for level index `index`: 0 gives "001", 599 gives "600".
std::string levelNumberText(int32_t index);

}  // namespace bs
