// The progress screens as authored content: level completion (caption, reward bar, coins, the
// offers and the next-level button, all three buttons hidden until the bar stops), all levels
// finished, the themes screen with its two sliding pages of 12 theme buttons, the surprise gift and
// the rate prompt. Laid out in the 1080 x 1920 reference canvas by fractions of the window, so
// they hold on any window from 1:2 portrait to 2:1 landscape.
#include "app/game_manager.h"
#include "content/assets.h"
#include "content/completion_celebration.h"
#include "content/panel_escape.h"
#include "content/random_unlock_refusal.h"
#include "content/screens.h"
#include "content/theme_in_use.h"
#include "content/theme_thumbnails.h"
#include "content/ui_builders.h"
#include "platform/scene.h"
#include "progress/coin_counter.h"
#include "progress/percent_animation.h"
#include "progress/suprise_controller.h"
#include "progress/theme_selection_ball_container.h"
#include "progress/ui_button_selection.h"

namespace bs::content {

namespace {

constexpr Color kTileColor{0.13f, 0.18f, 0.30f, 1};
constexpr Color kHighlightColor{1.0f, 0.85f, 0.2f, 0.55f};
// The completion screen dims the solved board rather than hiding it; its card stays opaque enough
// that the results read on any board.
constexpr Color kCompletionDim{0.02f, 0.04f, 0.10f, 0.62f};
constexpr Color kCompletionCardColor{0.05f, 0.09f, 0.16f, 0.96f};

void closeOnPress(Button& b, SceneObject& panelObject) {
    onPress(b, [target = Ref<SceneObject>(&panelObject)] {
        if (SceneObject* p = target.get()) p->setActive(false);
    });
}

// An offer: a container the completion sequence shows and hides, holding the button the player
// presses (which hides the container itself when the deal goes ahead).
SceneObject& offer(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& o = placed(scene, name, parent, {0.5f, 0.66f}, {0, 0}, {760, 150});
    o.setActive(false);
    return o;
}

// The completion screen is a card over the solved board: the whole window dimmed (and every press
// kept from the board), the card behind the caption, the results and the reward bar, and the board
// showing through below it, under the next-level caption and button.
void completionScreen(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& screen = panel(scene, "UiNextLevel", canvas);
    gm.UiNextLevel = &screen;
    if (Image* dim = screen.getComponent<Image>()) dim->color = kCompletionDim;
    Image& card = placed(scene, "completionCard", screen, {0.5f, 0.29f}, {0, 0}, {960, 820}).addComponent<Image>();
    card.color = kCompletionCardColor;
    card.cornerRadius = 56;
    buildCompletionCelebration(scene, screen, gm);
    gm.LevelStringEndUI = &label(scene, "LevelStringEndUI", screen, {0.5f, 0.205f}, {0, 0}, {800, 280}, "", 80);

    // The reward bar: a dark track, the gold fill the animation grows, a gift at its end.
    SceneObject& bar = placed(scene, "RewardBar", screen, {0.5f, 0.39f}, {-40, 0}, {700, 72});
    Image& track = bar.addComponent<Image>();
    // A pale track: the percentage over it is dark ink, which reads on the gold fill as well.
    track.color = {0.86f, 0.89f, 0.95f, 0.95f};
    track.cornerRadius = 36;
    SceneObject& fill = uiObject(scene, "supriseBox", bar);
    fill.getComponent<UiRect>()->stretch();
    Image& fillImage = fill.addComponent<Image>();
    fillImage.color = {1.0f, 0.74f, 0.16f, 1};
    fillImage.cornerRadius = 36;
    fillImage.fillAmount = 0;
    PercentAnimation& pa = bar.addComponent<PercentAnimation>();
    pa.supriseBox = &fillImage;
    gm.pa = &pa;
    Image& gift = placed(scene, "RewardGift", screen, {0.5f, 0.39f}, {390, 0}, {120, 120}).addComponent<Image>();
    gift.sprite = "star";
    gift.color = kCoinColor;
    TextLabel& percent = label(scene, "finish_rewarded_percent_text", bar, {0.5f, 0.5f}, {0, 0}, {400, 64}, "", 48);
    percent.color = kDarkInk;
    pa.percentText = &percent;
    gm.finish_rewarded_percent_text = &percent;

    placed(scene, "RewardCoinIcon", screen, {0.5f, 0.45f}, {-90, 0}, {84, 84}).addComponent<Image>().sprite = "coin";
    TextLabel& coins = label(scene, "finish_rewarded_coin_text", screen, {0.5f, 0.45f}, {60, 0}, {200, 84}, "", 64);
    coins.color = kCoinColor;
    coins.align = TextAlign::Left;
    gm.finish_rewarded_coin_text = &coins;

    // A caption of its own: the tutorial's start writes its greeting into both next-level captions,
    // and one of them is the next-level button's, so this one must not be the other.
    label(scene, "NextLevelCaption", screen, {0.5f, 0.765f}, {0, 0}, {900, 70}, "Ready for the next one?", 44);

    // The balance, top right as on the play screen, counting up as the level's coins and a
    // rewarded ad's coins are paid.
    TextLabel& balance = coinBalance(scene, "completionCoinText", screen);
    CoinCounter& counter = balance.object().addComponent<CoinCounter>();
    counter.label = &balance;
    gm.completionCoins = &counter;

    // The tenfold offer; its second caption is the first one's outline, drawn beneath it.
    SceneObject& tenfold = offer(scene, "uiGet10xButton", screen);
    gm.uiGet10xButton = &tenfold;
    Button& get10x = button(scene, "Get10xButton", tenfold, {0.5f, 0.5f}, {0, 0}, {640, 150}, "", kOfferColor);
    onPress(get10x, [g = Ref<GameManager>(&gm), b = Ref<Button>(&get10x)] {
        if (g && b) g->Get10XCoin(*b);
    });
    TextLabel& outline = label(scene, "get10xtext2", get10x.object(), {0.5f, 0.5f}, {3, 4}, {600, 100}, "Get 10X", 56);
    outline.color = {1.0f, 0.86f, 0.62f, 0.9f};
    TextLabel& caption = label(scene, "get10xtext", get10x.object(), {0.5f, 0.5f}, {0, 0}, {600, 100}, "Get 10X", 56);
    caption.color = kDarkInk;
    gm.get10xtext = &caption;
    gm.get10xtext2 = &outline;

    SceneObject& free = offer(scene, "uiGetFreeItemButton", screen);
    gm.uiGetFreeItemButton = &free;
    Button& freeItem = button(scene, "GetFreeItemButton", free, {0.5f, 0.5f}, {0, 0}, {640, 150}, "Free gift!", kOfferColor);
    onPress(freeItem, [g = Ref<GameManager>(&gm), b = Ref<Button>(&freeItem)] {
        if (g && b) g->GetFreeItem(*b);
    });

    Button& next = button(scene, "uiNextLevelButton", screen, {0.5f, 0.84f}, {0, 0}, {620, 150}, "", kButtonColor);
    next.addAction(gm.object(), "LoadNextLevel");
    next.object().setActive(false);
    gm.uiNextLevelButton = &next.object();
    gm.textNextLevel = &label(scene, "textNextLevel", next.object(), {0.5f, 0.5f}, {0, 0}, {600, 120}, "Next Level", 64);
}

void allLevelsFinishedScreen(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& finished = panel(scene, "UiAllLevelsFinished", canvas);
    gm.UiAllLevelsFinished = &finished;
    label(scene, "AllLevelsFinishedText", finished, {0.5f, 0.4f}, {0, 0}, {900, 400},
          "You have finished\nall 600 levels!\n\nNew levels are coming.", 64);
    Button& keepPlaying = button(scene, "WaitUpdateButton", finished, {0.5f, 0.7f}, {0, 0}, {620, 150},
                                 "Keep playing", kButtonColor, 60);
    keepPlaying.addAction(gm.object(), "WaitUpdate");
    // The second next-level caption: the way back to a level from here. The tutorial's greeting
    // lands on it in a scene where this screen never opens.
    gm.textNextLevel2 = &captionOf(keepPlaying);
    // One entry per authored level: the boards are built from the level records, so the entries
    // carry no object; the count decides that the way out reopens the last level.
    gm.levels.assign(600, Ref<SceneObject>());
}

// One theme button: a dark tile with a "?" (the lock look), the theme's picture over it when the
// theme is unlocked, the highlight frame of the random draw, and an attention marker.
void themeButton(Scene& scene, SceneObject& grid, ThemeSelectionBallContainer& container, ThemeInUse& inUse,
                 bool bucket, int id) {
    const std::string kind = bucket ? "Bucket" : "Ball";
    const std::string n = std::to_string(id);
    const float x = float(id % 3 - 1) * 300, y = float(id / 3) * 280 - 420;
    SceneObject& tile = placed(scene, kind + "Button_" + n, grid, {0.5f, 0.5f}, {x, y}, {250, 250});
    Image& face = tile.addComponent<Image>();
    face.color = kTileColor;
    face.cornerRadius = 28;
    Button& b = tile.addComponent<Button>();
    b.addAction(tile, "ChangeTheme");
    TextLabel& lock = label(scene, kind + "Lock_" + n, tile, {0.5f, 0.5f}, {0, 0}, {250, 160}, "?", 140);
    lock.color = {0.55f, 0.62f, 0.75f, 1};

    SceneObject& picture = uiObject(scene, kind + "Picture_" + n, tile);
    picture.getComponent<UiRect>()->place({0.5f, 0.5f}, {0, 0}, {226, 226});
    Image& image = picture.addComponent<Image>();
    image.sprite = themeThumbnailSprite(bucket, id);
    image.cornerRadius = 22;

    SceneObject& highlight = uiObject(scene, kind + "Highlight_" + n, tile);
    highlight.getComponent<UiRect>()->stretch();
    Image& frame = highlight.addComponent<Image>();
    frame.color = kHighlightColor;
    frame.cornerRadius = 28;
    highlight.setActive(false);

    // The theme in use: a green tag along the tile's foot.
    SceneObject& tag = placed(scene, kind + "InUse_" + n, tile, {0.5f, 1}, {0, -26}, {170, 44});
    Image& tagFace = tag.addComponent<Image>();
    tagFace.color = kButtonColor;
    tagFace.cornerRadius = 22;
    label(scene, kind + "InUseText_" + n, tag, {0.5f, 0.5f}, {0, 0}, {170, 40}, "In use", 30);
    tag.setActive(false);
    inUse.markers.push_back(&tag);

    SceneObject& attention = placed(scene, kind + "Attention_" + n, tile, {1, 0}, {-24, 24}, {44, 44});
    attention.addComponent<Image>().sprite = "circle";
    attention.getComponent<Image>()->color = {0.95f, 0.25f, 0.2f, 1};

    UIButtonSelection& selection = tile.addComponent<UIButtonSelection>();
    selection.objectType = bucket ? UIButtonSelection::Bucket : UIButtonSelection::Ball;
    selection.objectNumber = id;
    selection.activeImage = &image;
    selection.attention = &attention;

    container.buttonSprites.push_back(&picture);
    container.hlObjects.push_back(&highlight);
    container.buttonScripts.push_back(&b);
}

// What a theme page shows: its title, the tab to the other page, the twelve theme buttons and the
// random draw, wired into the page's grid.
void themePageContent(Scene& scene, SceneObject& page, GameManager& gm, ThemeSelectionBallContainer& grid, bool bucket) {
    const std::string kind = bucket ? "Bucket" : "Ball";
    label(scene, kind + "PageTitle", page, {0.5f, 0.11f}, {0, 0}, {500, 100}, bucket ? "Tubes" : "Balls", 80);
    Button& tab = button(scene, bucket ? "showBallPageButton" : "showBucketPageButton", page, {0.5f, 0.19f}, {0, 0},
                         {420, 150}, bucket ? "<  Balls" : "Tubes  >", kQuietButtonColor, 48);
    tab.addAction(gm.object(), bucket ? "ShowBallSelectionPage" : "ShowBucketSelectionPage");

    SceneObject& cells = placed(scene, kind + "Grid", page, {0.5f, 0.52f}, {0, 0}, {900, 1120});
    ThemeInUse& inUse = cells.addComponent<ThemeInUse>();
    inUse.themeKey = bucket ? "bucket_theme" : "ball_theme";
    for (int id = 0; id < kThemeCount; ++id) themeButton(scene, cells, grid, inUse, bucket, id);

    Button& random = button(scene, bucket ? "RandomBucketButton" : "RandomBallButton", page, {0.5f, 0.88f}, {0, 0},
                            {640, 150}, "Random", kOfferColor, 56);
    // The refusal sees the press first, with the balance the press met.
    RandomUnlockRefusal& refusal = random.object().addComponent<RandomUnlockRefusal>();
    random.addAction(page, "RandomUnlock");
    // The caption on the left half, the price with its coin on the right.
    UiRect* captionRect = captionOf(random).object().getComponent<UiRect>();
    captionRect->place({0.5f, 0.5f}, {-110, 0}, {320, 100});
    SceneObject& coin = placed(scene, kind + "RandomCoin", random.object(), {0.5f, 0.5f}, {90, 0}, {64, 64});
    coin.addComponent<Image>().sprite = "coin";
    TextLabel& price = label(scene, kind + "RandomPrice", random.object(), {0.5f, 0.5f}, {190, 0}, {140, 100},
                             std::to_string(ThemeSelectionBallContainer::kPrice), 56);
    price.color = inkOn(kOfferColor);
    refusal.grid = &grid;
    refusal.face = random.object().getComponent<Image>();
    refusal.caption = &captionOf(random);
    refusal.priceParts = {&coin, &price.object()};
    grid.button = &random.object();
}

SceneObject& themePage(Scene& scene, SceneObject& screen, GameManager& gm, TextLabel& coinText, bool bucket) {
    SceneObject& page = uiObject(scene, bucket ? "uiBucketSelection" : "uiBallSelection", screen);
    page.addComponent<SlidingPage>();
    page.setLocalPosition({bucket ? 1.0f : 0.0f, 0, 0});  // resting at p3 and p2
    ThemeSelectionBallContainer& grid = page.addComponent<ThemeSelectionBallContainer>();
    grid.selectKey = bucket ? "bucket_" : "ball_";
    grid.gm = &gm;
    grid.coinText = &coinText;
    // Two pages of twelve theme buttons are most of the game scene's objects: a level change
    // makes them again only once the themes screen opens (a reload makes the scene anew).
    scene.buildWhenShown(page, [g = Ref<GameManager>(&gm), c = Ref<ThemeSelectionBallContainer>(&grid), bucket](SceneObject& p) {
        if (g && c) themePageContent(p.scene(), p, *g, *c, bucket);
    });

    (bucket ? gm.ThemeBucketSelection : gm.ThemeBallSelection) = &grid;
    (bucket ? gm.uiBucketSelection : gm.uiBallSelection) = &page;
    return page;
}

void themesScreen(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& screen = panel(scene, "UiThemes", canvas);
    gm.UiThemes = &screen;
    // The anchors the pages slide between, in widths of the screen: p1 left of it, p2 on it, p3 right.
    const char* anchors[3] = {"p1", "p2", "p3"};
    Ref<SceneObject>* fields[3] = {&gm.p1, &gm.p2, &gm.p3};
    for (int i = 0; i < 3; ++i) {
        SceneObject& anchor = scene.createObject(anchors[i], &screen);
        anchor.setLocalPosition({float(i - 1), 0, 0});
        *fields[i] = &anchor;
    }
    // The balance sits top right, clear of the page titles and the back button.
    TextLabel& balance = coinBalance(scene, "coinThemeText", screen);
    gm.coinThemeText = &balance;
    // 250 coins for a rewarded ad, under the balance they join; hidden until a rewarded ad has
    // loaded (EnableRewardedButtons).
    Button& watch = button(scene, "buttonWatchWideo", screen, {1, 0}, {-95, 205}, {150, 150}, "+250", kOfferColor, 44);
    onPress(watch, [g = Ref<GameManager>(&gm), b = Ref<Button>(&watch)] {
        if (g && b) g->WatchAndEarn250coin(*b);
    });
    adMark(scene, "buttonWatchWideoAdMark", watch.object());
    watch.object().setActive(false);
    gm.buttonWatchWideo = &watch.object();
    themePage(scene, screen, gm, balance, false);
    themePage(scene, screen, gm, balance, true);
    Button& close = button(scene, "closeThemesButton", screen, {0, 0}, {130, 95}, {220, 150}, "Back", kQuietButtonColor, 48);
    close.addAction(gm.object(), "ResetThemeSelection");
}

void supriseContent(Scene& scene, SceneObject& screen) {
    label(scene, "SupriseTitle", screen, {0.5f, 0.2f}, {0, 0}, {900, 120}, "Surprise!", 96);

    SceneObject& theme = uiObject(scene, "seq_1_container", screen);
    theme.getComponent<UiRect>()->stretch();
    theme.setActive(false);
    label(scene, "SupriseThemeText", theme, {0.5f, 0.32f}, {0, 0}, {900, 90}, "A new tube is yours!", 60);
    SupriseController& gift = screen.addComponent<SupriseController>();
    for (int id = 0; id < kThemeCount; ++id) {
        SceneObject& picture = placed(scene, "SupriseBucket_" + std::to_string(id), theme, {0.5f, 0.5f}, {0, 0}, {420, 420});
        Image& image = picture.addComponent<Image>();
        image.sprite = themeThumbnailSprite(true, id);
        image.cornerRadius = 36;
        picture.setActive(false);
        gift.buckets.push_back(&picture);
    }
    gift.seq_1_container = &theme;

    SceneObject& coins = uiObject(scene, "seq_2_container", screen);
    coins.getComponent<UiRect>()->stretch();
    coins.setActive(false);
    label(scene, "SupriseCoinsText", coins, {0.5f, 0.32f}, {0, 0}, {900, 150}, "Every tube is yours:\nhave coins instead!", 56);
    placed(scene, "SupriseCoinIcon", coins, {0.5f, 0.5f}, {-110, 0}, {150, 150}).addComponent<Image>().sprite = "coin";
    TextLabel& amount = label(scene, "SupriseCoinAmount", coins, {0.5f, 0.5f}, {90, 0}, {240, 120}, "+300", 96);
    amount.color = kCoinColor;
    gift.seq_2_container = &coins;

    Button& close = button(scene, "supriseCloseButton", screen, {0.5f, 0.72f}, {0, 0}, {520, 150}, "Great!", kButtonColor, 60);
    closeOnPress(close, screen);
}

// Shown only after a rewarded ad for the free item: built when first shown.
void supriseScreen(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& screen = panel(scene, "UIsupriseResult", canvas);
    gm.UIsupriseResult = &screen;
    scene.buildWhenShown(screen, [](SceneObject& s) { supriseContent(s.scene(), s); });
}

void rateContent(Scene& scene, SceneObject& screen, GameManager& gm) {
    SceneObject& card = placed(scene, "RateCard", screen, {0.5f, 0.5f}, {0, 0}, {900, 700});
    Image& back = card.addComponent<Image>();
    back.color = {0.12f, 0.2f, 0.36f, 1};
    back.cornerRadius = 48;
    label(scene, "RateText", card, {0.5f, 0.3f}, {0, 0}, {820, 240}, "Enjoying Ball Sort 3D?\nRate us in the store!", 60);
    Button& yes = button(scene, "rateYesButton", card, {0.5f, 0.62f}, {0, 0}, {520, 150}, "Rate", kButtonColor, 60);
    yes.addAction(gm.object(), "RateYes");
    Button& later = button(scene, "rateLaterButton", card, {0.5f, 0.85f}, {0, 0}, {520, 150}, "Not now", kQuietButtonColor, 48);
    closeOnPress(later, screen);
}

// Shown at most once per rated level: built when first shown.
void rateScreen(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& screen = panel(scene, "UiRateUs", canvas);
    gm.UiRateUs = &screen;
    scene.buildWhenShown(screen, [g = Ref<GameManager>(&gm)](SceneObject& s) {
        if (g) rateContent(s.scene(), s, *g);
    });
}

}  // namespace

void buildProgressScreens(Scene& scene, SceneObject& canvas, GameManager& gm) {
    completionScreen(scene, canvas, gm);
    allLevelsFinishedScreen(scene, canvas, gm);
    themesScreen(scene, canvas, gm);
    supriseScreen(scene, canvas, gm);
    rateScreen(scene, canvas, gm);
    canvas.addComponent<PanelEscape>();
}

}  // namespace bs::content
