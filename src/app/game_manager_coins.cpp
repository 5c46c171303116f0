// The coin labels of the board, of the themes screen and of the completion screen. Every one of
// them shows the balance as coinBalance reads it, the same value the game spends and adds to.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "progress/coin_balance.h"
#include "progress/coin_counter.h"

namespace bs {

void GameManager::UpdateCoin() {
    const int32_t balance = coinBalance(engine().prefs());
    const std::string text = std::to_string(balance);
    if (TextLabel* label = UserCoin.get()) label->text = text;
    if (TextLabel* label = coinThemeText.get()) label->text = text;
    // On the completion screen a paid reward counts up.
    if (CoinCounter* counter = completionCoins.get()) counter->countTo(balance);
}

}  // namespace bs
