// The themes screen: open it, slide between the ball page and the bucket page, close it. Each slide
// moves both pages at once under the keys "move" (bucket page) and "move2" (ball page); a new
// slide stops the running one where it is and goes on from there.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "progress/theme_selection_ball_container.h"

namespace bs {

namespace {

// Used on the page that is about to leave, or on the bucket page as the screen opens. buildPage
// runs before the button is looked up, so a button set during the build is hidden too.
// RefreshButton takes care of the arriving page's button once the slide is over.
void hideButtonOf(const Ref<ThemeSelectionBallContainer>& grid) {
    if (ThemeSelectionBallContainer* g = grid.get()) {
        g->buildPage();
        if (SceneObject* b = g->button.get()) b->setActive(false);
    }
}

// The callers fill this by position, and all four callbacks have the same type. Swapping two of
// them, here or in a caller, still compiles but drives the wrong page.
struct Slide {
    float duration;
    TweenCallback bucketProgress, ballProgress, bucketComplete, ballComplete;
};

}  // namespace

void GameManager::defineThemeOperations() {
    defineOperation("ThemeSelection", [this] { ThemeSelection(); });
    defineOperation("ShowBucketSelectionPage", [this] { ShowBucketSelectionPage(); });
    defineOperation("ShowBallSelectionPage", [this] { ShowBallSelectionPage(); });
    defineOperation("ResetThemeSelection", [this] { ResetThemeSelection(); });
}

void GameManager::ThemeSelection() {
    if (SceneObject* screen = UiThemes.get()) screen->setActive(true);
    hideButtonOf(ThemeBucketSelection);
}

// Both pages travel from where they are now to where the anchors are now, with a cubic ease-out.
static void slidePages(GameManager& gm, SceneObject* bucketTo, SceneObject* ballTo, const Slide& s) {
    SceneObject* bucketPage = gm.uiBucketSelection.get();
    SceneObject* ballPage = gm.uiBallSelection.get();
    Tweens& tweens = gm.engine().tweens();
    // Each page is handled on its own: if it or its anchor is missing, its tween is not started
    // and its completion callback does not run. Follow-up work hung on that callback is then
    // skipped as well.
    if (bucketPage && bucketTo)
        tweens.on(*bucketPage, "move")
            .to(bucketPage->position(), bucketTo->position(), s.duration, Easing::CubicOut)
            .progress(s.bucketProgress)
            .complete(s.bucketComplete)
            .start();
    if (ballPage && ballTo)
        tweens.on(*ballPage, "move2")
            .to(ballPage->position(), ballTo->position(), s.duration, Easing::CubicOut)
            .progress(s.ballProgress)
            .complete(s.ballComplete)
            .start();
}

// Sends the bucket page to p2 and the ball page to p1. The opposite slide sends the ball page to
// p2 and the bucket page to p3, so the page being shown ends at p2 in both cases.
void GameManager::ShowBucketSelectionPage() {
    hideButtonOf(ThemeBallSelection);
    // The page has to be active before it starts to move, or the slide would not be seen.
    if (SceneObject* page = uiBucketSelection.get()) page->setActive(true);
    slidePages(*this, p2.get(), p1.get(),
               {0.3f, [this](const Tween& t) { a1_update(t); }, [this](const Tween& t) { a2_update(t); },
                [this](const Tween& t) { a1_complete(t); }, [this](const Tween& t) { ShowBucketsDone(t); }});
}

void GameManager::ShowBallSelectionPage() {
    hideButtonOf(ThemeBucketSelection);
    slidePages(*this, p3.get(), p2.get(),
               {0.1f, [this](const Tween& t) { b1_update(t); }, [this](const Tween& t) { b2_update(t); },
                [this](const Tween& t) { a1_complete(t); }, [this](const Tween& t) { ShowBallsDone(t); }});
}

// Makes the same journey as ShowBallSelectionPage in half the time, 0.05 s against 0.1 s, but ends
// by closing the screen. The next opening therefore starts with the ball page at p2.
void GameManager::ResetThemeSelection() {
    slidePages(*this, p3.get(), p2.get(),
               {0.05f, [this](const Tween& t) { b1_update(t); }, [this](const Tween& t) { b2_update(t); },
                [this](const Tween& t) { a1_complete(t); },
                [this](const Tween& t) { CloseThemeResetAnimations(t); }});
}

// The tween only works out positions; this callback applies them. The page is looked up on each
// call and skipped when there is none.
void GameManager::a1_update(const Tween& t) {
    if (SceneObject* page = uiBucketSelection.get()) page->setPosition(t.value());
}
void GameManager::b1_update(const Tween& t) { a1_update(t); }
void GameManager::a2_update(const Tween& t) {
    if (SceneObject* page = uiBallSelection.get()) page->setPosition(t.value());
}
void GameManager::b2_update(const Tween& t) { a2_update(t); }
// Left empty because the follow-up work of all three slides hangs on the ball page's tween.
void GameManager::a1_complete(const Tween&) {}

// Called when the ball page's tween completes, yet it refreshes the bucket grid, the one that has
// just arrived. Both tweens of a slide have the same duration.
void GameManager::ShowBucketsDone(const Tween&) {
    if (ThemeSelectionBallContainer* grid = ThemeBucketSelection.get()) grid->RefreshButton();
}

void GameManager::ShowBallsDone(const Tween&) {
    if (ThemeSelectionBallContainer* grid = ThemeBallSelection.get()) grid->RefreshButton();
}

// The screen is hidden here and not in ResetThemeSelection, because the pages must first finish
// moving back.
void GameManager::CloseThemeResetAnimations(const Tween&) {
    if (SceneObject* screen = UiThemes.get()) screen->setActive(false);
}

}  // namespace bs
