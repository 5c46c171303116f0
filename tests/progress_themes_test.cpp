// The themes screen: buttons enabled from the store, choosing a theme, the sliding pages (and a
// slide that retargets mid-way), the random unlock's price, ticks, timing and result, and the
// surprise gift's draw and fallback.
#include <set>
#include <utility>

#include "board/ball.h"
#include "board/bucket.h"
#include "platform/render_components.h"
#include "progress/suprise_controller.h"
#include "progress/ui_button_selection.h"
#include "progress_test_support.h"

namespace bs::test {
namespace {

// Plays the themes screen and the surprise gift on a headless game, and checks the store, the
// widgets and the meshes on the board against each other. The ball and bucket grids share one
// container type, and their unlock flags and chosen theme live in the store under separate keys. A
// random unlock pays and stores its result at the tap, while the highlight, the reveal and the
// theme change follow on game time. Many checks therefore advance the clock to just before and
// just after an expected moment. Two launches on one store show what survives a quit.
ThemeSelectionBallContainer& ballGrid(GameRun& run) { return *run.gm().ThemeBallSelection; }
ThemeSelectionBallContainer& bucketGrid(GameRun& run) { return *run.gm().ThemeBucketSelection; }

// Entry i is the state of theme i's button, so one comparison covers the whole grid, including
// buttons that should have stayed off.
std::vector<bool> enabledButtons(ThemeSelectionBallContainer& grid) {
    std::vector<bool> out;
    for (const auto& b : grid.buttonScripts) out.push_back(b->enabled());
    return out;
}

// Meshes are compared by address: a ball wears a theme when it holds the very mesh of that
// catalogue entry. A theme outside the list throws from at().
const Mesh* ballMeshOf(GameRun& run, int theme) { return run.gm().ball_meshes.at(size_t(theme))->getComponent<MeshHolder>()->mesh.get(); }

void openThemes(GameRun& run) {
    run.gm().ThemeSelection();
    run.host->frames(1);
}

TEST(ThemesScreen, FreshGameEnablesOnlyThemeZero) {
    GameRun run(installedStore(0));
    openThemes(run);
    std::vector<bool> onlyFirst(12, false);
    onlyFirst[0] = true;
    EXPECT_EQ(enabledButtons(ballGrid(run)), onlyFirst);
    EXPECT_EQ(enabledButtons(bucketGrid(run)), onlyFirst);
    EXPECT_EQ(ballGrid(run).statues, onlyFirst);
    EXPECT_EQ(ballGrid(run).unlocked(), 1);
    EXPECT_TRUE(shown(ballGrid(run).button));
    EXPECT_FALSE(shown(bucketGrid(run).button)) << "hidden until the bucket page slides in";
    // The pictures show for unlocked themes only.
    const auto& picture = ballGrid(run).buttonSprites;
    EXPECT_TRUE(picture[0]->activeSelf());
    EXPECT_FALSE(picture[7]->activeSelf());

    // A grid with every theme unlocked hides its random-unlock button whenever it is refreshed.
    for (int i = 0; i < 12; ++i) run.store.write("ball_" + std::to_string(i), 1);
    // The keys were written straight to the store, so the grid has to count them afresh here to
    // arrive at 12.
    ballGrid(run).RefreshButton();
    EXPECT_FALSE(shown(ballGrid(run).button));
    EXPECT_TRUE(run.logged("uiBallSelection RefreshButton :12"));
}

TEST(ThemesScreen, ChoosingAThemeAppliesItToTheBoardAndStoresIt) {
    // Themes 4 and 2 are unlocked beforehand because a fresh store enables only theme 0.
    auto prefs = installedStore(0);
    prefs["ball_4"] = 1;
    prefs["bucket_2"] = 1;
    GameRun run(prefs);
    openThemes(run);
    ASSERT_TRUE(ballGrid(run).buttonScripts[4]->enabled());
    ballGrid(run).buttonScripts[4]->object().getComponent<UIButtonSelection>()->ChangeTheme();
    EXPECT_EQ(run.store.read("ball_theme", -1), 4);
    for (const auto& b : run.level()->buckets)
        for (const auto& ball : b->balls) EXPECT_EQ(ball->object().getComponent<MeshHolder>()->mesh.get(), ballMeshOf(run, 4));
    EXPECT_TRUE(run.logged("change Theme : " + std::to_string(run.engine().scene().findComponents<Ball>().size())));

    bucketGrid(run).buttonScripts[2]->object().getComponent<UIButtonSelection>()->ChangeTheme();
    EXPECT_EQ(run.store.read("bucket_theme", -1), 2);
    // The new scene builds its balls anew, so mesh 4 on them shows that the stored choice is
    // applied on load, and that choosing a bucket theme left the ball theme alone.
    run.reloadAt(1);
    for (const auto& b : run.level()->buckets)
        for (const auto& ball : b->balls) EXPECT_EQ(ball->object().getComponent<MeshHolder>()->mesh.get(), ballMeshOf(run, 4));
}

TEST(ThemesScreen, PagesSlideAndASecondTapRetargets) {
    GameRun run(installedStore(0));
    GameManager& gm = run.gm();
    openThemes(run);
    // p2 is where the visible page rests. The ball page leaves towards p1, and the bucket page
    // waits at p3.
    const float p1 = gm.p1->position().x, p2 = gm.p2->position().x, p3 = gm.p3->position().x;
    EXPECT_EQ(gm.uiBallSelection->position().x, p2);
    EXPECT_EQ(gm.uiBucketSelection->position().x, p3);

    gm.ShowBucketSelectionPage();
    EXPECT_FALSE(shown(ballGrid(run).button));
    run.host->advance(0.1f);
    const float midway = gm.uiBucketSelection->position().x;
    EXPECT_GT(midway, p2);
    EXPECT_LT(midway, p3);
    gm.ShowBucketSelectionPage();  // again, 0.1 s in: from where it is, 0.3 s more
    // Now 0.35 s after the first tap. The first slide would have ended at 0.3 s, but the second
    // began at 0.1 s and ends at 0.4 s, so the page is still on its way. The next 0.1 s takes it
    // past that end.
    run.host->advance(0.25f);
    EXPECT_NE(gm.uiBucketSelection->position().x, p2) << "the second slide lasts its own 0.3 s";
    EXPECT_FALSE(shown(bucketGrid(run).button));
    run.host->advance(0.1f);
    EXPECT_FLOAT_EQ(gm.uiBucketSelection->position().x, p2);
    EXPECT_FLOAT_EQ(gm.uiBallSelection->position().x, p1);
    EXPECT_TRUE(shown(bucketGrid(run).button)) << "shown when its slide ends";

    gm.ShowBallSelectionPage();
    EXPECT_FALSE(shown(bucketGrid(run).button));
    // The slide back is shorter: 0.15 s is enough for both pages to arrive, where the slide to the
    // buckets takes 0.3 s.
    run.host->advance(0.15f);
    EXPECT_FLOAT_EQ(gm.uiBallSelection->position().x, p2);
    EXPECT_FLOAT_EQ(gm.uiBucketSelection->position().x, p3);
    EXPECT_TRUE(shown(ballGrid(run).button));

    // Closing mid-slide: the close tweens replace the slide; the screen hides 0.05 s later.
    gm.ShowBucketSelectionPage();
    run.host->advance(0.1f);
    gm.ResetThemeSelection();
    run.host->frames(2);
    EXPECT_TRUE(shown(gm.UiThemes));
    // The two frames above took about 0.03 s at 60 frames a second, so the screen was still up.
    // This step passes the 0.05 s mark.
    run.host->advance(0.05f);
    EXPECT_FALSE(shown(gm.UiThemes));
    // Both pages are back at their resting places, so the screen opens on the ball page next time.
    EXPECT_FLOAT_EQ(gm.uiBallSelection->position().x, p2);
    EXPECT_FLOAT_EQ(gm.uiBucketSelection->position().x, p3);
}

Button& randomButton(ThemeSelectionBallContainer& grid) { return *grid.button->getComponent<Button>(); }

TEST(RandomUnlock, PaysTicksAndOpensTheLastHighlighted) {
    GameRun run(installedStore(0, 310));
    openThemes(run);
    ThemeSelectionBallContainer& grid = ballGrid(run);
    // Later moments are counted from this time. Each advance is the target minus the current time,
    // so rounding to whole frames does not add up over the ticks.
    const float tapped = run.engine().time();
    grid.RandomUnlock(randomButton(grid));
    EXPECT_EQ(run.store.read("user_coin", -1), 10);
    EXPECT_EQ(run.gm().coinThemeText->text, "10");
    EXPECT_EQ(run.gm().UserCoin->text, "10");
    EXPECT_FALSE(randomButton(grid).interactable);
    // Eleven of the twelve themes are locked. The sorted order must hold each of them once, and
    // theme 0, already owned, must be absent.
    ASSERT_EQ(grid.drawOrder().size(), 11u);
    std::vector<int32_t> sorted = grid.drawOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The last theme in the order is the one won, because the highlight stops there.
    const int32_t drawn = grid.drawOrder().back();
    // The draw is decided and stored with the payment at the tap; the animation only reveals it.
    EXPECT_EQ(run.store.read("ball_" + std::to_string(drawn), 0), 1);
    EXPECT_EQ(run.store.read("ball_theme", -1), 0);
    EXPECT_FALSE(grid.buttonSprites[size_t(drawn)]->activeSelf());

    // A tick every 0.2 s, each moving the highlight to the next locked theme.
    for (int k = 1; k <= 11; ++k) {
        // Looks 0.01 s after each tick is due: tick 1 at 0.21 s, tick 11 at 2.21 s. Tick k lights
        // entry k - 1 of the draw order.
        run.host->advance(tapped + 0.2f * float(k) + 0.01f - run.engine().time());
        EXPECT_EQ(grid.tick(), k);
        EXPECT_TRUE(grid.hlObjects[size_t(grid.drawOrder()[size_t(k - 1)])]->activeSelf());
        EXPECT_TRUE(run.logged("Tick " + std::to_string(k) + "  11"));
    }
    // One more interval after the eleventh tick, at 2.4 s, the highlight goes out and the button
    // can be pressed again, although the theme is not revealed yet.
    run.host->advance(tapped + 2.41f - run.engine().time());
    EXPECT_TRUE(randomButton(grid).interactable) << "after the last tick";
    EXPECT_FALSE(grid.hlObjects[size_t(drawn)]->activeSelf());
    EXPECT_FALSE(grid.buttonSprites[size_t(drawn)]->activeSelf());
    // Tapped again while the opening is pending: refused, nothing paid.
    run.store.write("user_coin", 400);
    grid.RandomUnlock(randomButton(grid));
    EXPECT_EQ(run.store.read("user_coin", -1), 400);

    // The reveal is due 0.6 s after the last tick: 11 x 0.2 + 0.6 = 2.8 s. With one locked theme
    // the same sum gives 0.8 s.
    run.host->advance(tapped + 2.76f - run.engine().time());  // a frame or two before
    EXPECT_FALSE(grid.buttonSprites[size_t(drawn)]->activeSelf());
    EXPECT_EQ(run.store.read("ball_theme", -1), 0);
    run.host->advance(tapped + 2.82f - run.engine().time());
    EXPECT_TRUE(grid.buttonSprites[size_t(drawn)]->activeSelf()) << "revealed 2.8 s after the tap";
    EXPECT_EQ(run.store.read("ball_" + std::to_string(drawn), 0), 1);
    EXPECT_EQ(run.store.read("ball_theme", -1), drawn);
    EXPECT_TRUE(grid.buttonScripts[size_t(drawn)]->enabled());
    EXPECT_TRUE(grid.buttonSprites[size_t(drawn)]->activeSelf());
    EXPECT_EQ(grid.unlocked(), 2);
    for (Ball* b : run.engine().scene().findComponents<Ball>())
        EXPECT_EQ(b->object().getComponent<MeshHolder>()->mesh.get(), ballMeshOf(run, drawn));
}

// A store that remembers the keys each outermost batch wrote.
class BatchRecordingStore final : public PreferenceStore {
public:
    int32_t read(const std::string& key, int32_t fallback) const override { return inner.read(key, fallback); }
    // The value reaches the inner store at once, so reads inside a batch already see it. The key
    // is noted only while a batch is open.
    void write(const std::string& key, int32_t value) override {
        inner.write(key, value);
        if (depth_ > 0) open_.insert(key);
    }
    bool has(const std::string& key) const override { return inner.has(key); }
    void deleteAll() override { inner.deleteAll(); }
    std::map<std::string, int32_t> all() const override { return inner.all(); }
    void beginBatch() override { ++depth_; }
    // Begin and commit must come in pairs. Nested batches count as one: begin, begin, write,
    // commit, commit records a single set, at the second commit. The exchange leaves open_ empty
    // for the next batch, and an outermost batch without writes records an empty set.
    void commitBatch() override {
        if (--depth_ == 0) batches.push_back(std::exchange(open_, {}));
    }
    MemoryPreferenceStore inner;
    std::vector<std::set<std::string>> batches;

private:
    int depth_ = 0;
    std::set<std::string> open_;
};

// The game on `store`, as GameRun starts it.
std::unique_ptr<HeadlessHost> launchOn(PreferenceStore& store) {
    startFreshRun();
    // The host works on the caller's store through a pointer, so the store has to outlive it. That
    // also lets a test launch twice on the same data.
    auto host = std::make_unique<HeadlessHost>(60, &store);
    GameBoot boot;
    boot.assets = fixtureAssets();
    boot.records = &fixtureContainers();
    bootGame(host->engine(), boot);
    host->frames(1);
    return host;
}

TEST(RandomUnlock, PaymentAndUnlockAreStoredTogetherAtTheTap) {
    BatchRecordingStore store;
    // Seeding goes to the inner store directly, so these writes cannot appear among the recorded
    // batches.
    for (const auto& [key, value] : installedStore(0, 310)) store.inner.write(key, value);
    int32_t drawn = -1;
    {
        auto host = launchOn(store);
        GameManager& gm = *host->engine().scene().find("GameManager")->getComponent<GameManager>();
        gm.ThemeSelection();
        host->frames(1);
        ThemeSelectionBallContainer& grid = *gm.ThemeBallSelection;
        grid.RandomUnlock(randomButton(grid));
        drawn = grid.drawOrder().back();
        const std::string unlock = "ball_" + std::to_string(drawn);
        ASSERT_FALSE(store.batches.empty());
        // Comparing the whole set rules out both a payment stored without its unlock and any
        // further key in the same batch.
        EXPECT_EQ(store.batches.back(), (std::set<std::string>{"user_coin", unlock}));
        host->frames(1);
    }  // the game is quit right after the tap, long before the highlight stops
    // The second launch gets no new seed, so whatever it shows was stored before the first host
    // was destroyed.
    auto host = launchOn(store);
    EXPECT_EQ(store.read("user_coin", -1), 10);
    EXPECT_EQ(store.read("ball_" + std::to_string(drawn), -1), 1);
    GameManager& gm = *host->engine().scene().find("GameManager")->getComponent<GameManager>();
    gm.ThemeSelection();
    host->frames(1);
    ThemeSelectionBallContainer& grid = *gm.ThemeBallSelection;
    EXPECT_TRUE(grid.buttonSprites[size_t(drawn)]->activeSelf()) << "the paid theme is there after the restart";
    EXPECT_TRUE(grid.buttonScripts[size_t(drawn)]->enabled());
    EXPECT_EQ(grid.unlocked(), 2);
}

TEST(RandomUnlock, RefusesWithoutCoinsOrWithoutALockedTheme) {
    {
        // One coin short of the price of 300. The second block has coins to spare, so there only
        // the lack of a locked theme can cause the refusal.
        GameRun run(installedStore(0, 299));
        openThemes(run);
        ballGrid(run).RandomUnlock(randomButton(ballGrid(run)));
        EXPECT_EQ(run.store.read("user_coin", -1), 299);
        EXPECT_TRUE(randomButton(ballGrid(run)).interactable);
        EXPECT_FALSE(ballGrid(run).unlockRunning());
    }
    {
        auto prefs = installedStore(0, 1000);
        for (int i = 0; i < 12; ++i) prefs["bucket_" + std::to_string(i)] = 1;
        GameRun run(prefs);
        openThemes(run);
        bucketGrid(run).RandomUnlock(randomButton(bucketGrid(run)));
        EXPECT_EQ(run.store.read("user_coin", -1), 1000) << "nothing left to draw, nothing paid";
        EXPECT_FALSE(bucketGrid(run).unlockRunning());
    }
}

TEST(RandomUnlock, OneLockedThemeOpensAfterPointEightSeconds) {
    auto prefs = installedStore(0, 300);
    // Every bucket theme except 9 is unlocked, so the draw has one possible result. The 300 coins
    // match the price exactly and end at 0.
    for (int i = 0; i < 12; ++i) prefs["bucket_" + std::to_string(i)] = i != 9;
    GameRun run(prefs);
    openThemes(run);
    run.gm().ShowBucketSelectionPage();
    // Lets the 0.3 s slide finish, since the bucket page's button is hidden until then.
    run.host->advance(0.4f);
    ThemeSelectionBallContainer& grid = bucketGrid(run);
    const float tapped = run.engine().time();
    grid.RandomUnlock(randomButton(grid));
    EXPECT_EQ(run.store.read("bucket_9", -1), 1) << "stored with the payment";
    run.host->advance(0.76f);
    EXPECT_FALSE(grid.buttonSprites[9]->activeSelf());
    EXPECT_EQ(run.store.read("bucket_theme", -1), 0);
    run.host->advance(tapped + 0.82f - run.engine().time());
    EXPECT_TRUE(grid.buttonSprites[9]->activeSelf());
    EXPECT_EQ(run.store.read("bucket_theme", -1), 9);
    EXPECT_EQ(run.store.read("user_coin", -1), 0);
    EXPECT_TRUE(run.logged("Tick 1  1"));
}

TEST(SupriseGift, DrawsALockedBucketThemeOrPaysCoins) {
    struct Case {
        const char* name;
        std::vector<int> locked;  // bucket ids with key 0
        int granted;              // -1: the coins
    };
    // In the last case theme 0 is locked and everything else is owned, yet coins are paid: theme 0
    // is not a candidate for the gift.
    for (const Case& c : {Case{"OnlyFiveLocked", {5}, 5}, Case{"NoneLocked", {}, -1}, Case{"ThemeZeroNeverDrawn", {0}, -1}}) {
        SCOPED_TRACE(c.name);
        auto prefs = installedStore(4, 50);
        for (int i = 0; i < 12; ++i) prefs["bucket_" + std::to_string(i)] = 1;
        for (int id : c.locked) prefs["bucket_" + std::to_string(id)] = 0;
        GameRun run(prefs);
        GameManager& gm = run.gm();
        const Mesh* before = run.bucket(0).object().getComponentInChildren<MeshHolder>()->mesh.get();
        gm.UIsupriseResult->setActive(true);
        run.host->frames(2);
        SupriseController* gift = gm.UIsupriseResult->getComponent<SupriseController>();
        if (c.granted < 0) {
            // The fallback pays 300 on top of the seeded 50.
            EXPECT_EQ(run.store.read("user_coin", -1), 350);
            EXPECT_TRUE(shown(gift->seq_2_container));
            EXPECT_FALSE(shown(gift->seq_1_container));
        } else {
            EXPECT_EQ(run.store.read("bucket_" + std::to_string(c.granted), -1), 1);
            EXPECT_EQ(run.store.read("bucket_theme", -1), c.granted);
            EXPECT_TRUE(shown(gift->seq_1_container));
            EXPECT_TRUE(shown(gift->buckets[size_t(c.granted)]));
            EXPECT_EQ(run.store.read("user_coin", -1), 50);
        }
        EXPECT_EQ(run.bucket(0).object().getComponentInChildren<MeshHolder>()->mesh.get(), before)
            << "the board keeps its look until the next scene";
        // Shown again in the same scene: granted once.
        gm.UIsupriseResult->setActive(false);
        gm.UIsupriseResult->setActive(true);
        run.host->frames(1);
        // A second grant would bring the balance to 650.
        if (c.granted < 0) {
            EXPECT_EQ(run.store.read("user_coin", -1), 350);
        }
    }
}

TEST(SupriseGift, EachLockedThemeCanBeDrawn) {
    std::set<int32_t> seen;
    // The seeds run from 1 to at most 40, so the outcome repeats from run to run. The loop stops
    // early once eleven different themes have turned up.
    for (int attempt = 0; attempt < 40 && seen.size() < 11; ++attempt) {
        GameRun run(installedStore(4));
        run.engine().random().setSeed(uint64_t(attempt) + 1);
        run.gm().UIsupriseResult->setActive(true);
        run.host->frames(1);
        // The gift also selects the theme it grants, so this key tells which one was drawn. A run
        // without a grant would add 0 and fail the comparison below.
        seen.insert(run.store.read("bucket_theme", -1));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace bs::test
