// The coin labels of the board and of the themes screen.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "progress/preference_keys.h"
#include "progress/saved_values.h"

namespace bs {

void GameManager::defineCoinOperations() { defineOperation("UpdateCoin", [this] { UpdateCoin(); }); }

void GameManager::UpdateCoin() {
    const std::string balance = std::to_string(savedValue(engine().prefs(), prefkeys::kUserCoin, 0));
    if (TextLabel* label = UserCoin.get()) label->text = balance;
    if (TextLabel* label = coinThemeText.get()) label->text = balance;
}

}  // namespace bs
