// The one view of the game's state that the simulator's dump, the browser probe and the script
// runner read: where it finds the controller and the board, and the fields it names.
#include <stdexcept>

#include "backends/script/game_view.h"
#include "game_test_support.h"

namespace bs::test {
namespace {

TEST(GameView, BeforeTheFirstLaunchShowsNothing) {
    const script::GameView view(nullptr);
    EXPECT_EQ(view.controller(), nullptr);
    EXPECT_EQ(view.board(), nullptr);
    EXPECT_TRUE(view.buckets().empty());
    EXPECT_EQ(view.label("UserCoin"), nullptr);
    EXPECT_EQ(view.screen("UiThemes"), nullptr);
    EXPECT_EQ(view.held(), nullptr);
}

TEST(GameView, FindsTheControllerTheBoardAndTheHeldBall) {
    GameRun run;
    const script::GameView idle(&run.engine());
    EXPECT_EQ(idle.controller(), &run.gm());
    EXPECT_EQ(script::boardOf(run.engine()), run.level());
    EXPECT_EQ(idle.board(), run.level());
    ASSERT_EQ(idle.buckets().size(), run.level()->buckets.size());
    EXPECT_EQ(idle.buckets()[0], &run.bucket(0));
    EXPECT_EQ(script::GameView::balls(run.bucket(0)).size(), run.bucket(0).balls.size());
    EXPECT_EQ(idle.held(), nullptr);

    run.tap(0);
    EXPECT_EQ(script::GameView(&run.engine()).held(), nullptr);  // still on its way up
    run.host->frames(5);
    const script::GameView lifted(&run.engine());
    ASSERT_NE(lifted.held(), nullptr);
    EXPECT_EQ(lifted.held(), run.gm().ball.get());
}

TEST(GameView, NamesTheControllersFieldsAndRefusesOthers) {
    GameRun run;
    const script::GameView view(&run.engine());
    EXPECT_EQ(view.label("UserCoin"), run.gm().UserCoin.get());
    EXPECT_EQ(view.label("finish_rewarded_coin_text"), run.gm().finish_rewarded_coin_text.get());
    EXPECT_EQ(view.screen("UiThemes"), run.gm().UiThemes.get());
    EXPECT_EQ(view.screen("UiNoVibrationSprite"), run.gm().UiNoVibrationSprite.get());
    EXPECT_THROW(view.label("UiThemes"), std::invalid_argument);  // a screen, not a label
    EXPECT_THROW(view.screen("NoSuchScreen"), std::invalid_argument);
}

TEST(GameView, TheTutorialHasNoBoard) {
    GameRun run(freshStore());
    EXPECT_NE(script::controllerOf(run.engine()), nullptr);
    EXPECT_EQ(script::boardOf(run.engine()), nullptr);
}

}  // namespace
}  // namespace bs::test
