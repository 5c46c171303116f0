/*
 * Finds the game's controller, board, labels and screens for tools that inspect a running game.
 * The constructor looks up the controller and its board once, and the accessors read through those
 * two pointers, giving null or an empty list when something is absent. Labels and screens are
 * looked up by name in two constant tables that pair a string with a pointer to a GameManager
 * member.
 */
#include "backends/script/game_view.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progress/coin_counter.h"
#include "progress/progress_transfer.h"

namespace bs::script {

namespace {

// One table row: the name a tool asks for and the GameManager member it stands for. A pointer to
// member needs no instance, so the tables can be constexpr.
template <class T>
struct Field {
    const char* name;
    Ref<T> GameManager::*member;
};

// Every label and screen of the controller the tools show, under the name of its field.
constexpr Field<TextLabel> kLabels[] = {
    {"LevelString", &GameManager::LevelString},
    {"LevelStringEndUI", &GameManager::LevelStringEndUI},
    {"UserCoin", &GameManager::UserCoin},
    {"textNextLevel", &GameManager::textNextLevel},
    {"textNextLevel2", &GameManager::textNextLevel2},
    {"coinThemeText", &GameManager::coinThemeText},
    {"finish_rewarded_percent_text", &GameManager::finish_rewarded_percent_text},
    {"finish_rewarded_coin_text", &GameManager::finish_rewarded_coin_text},
    {"get10xtext", &GameManager::get10xtext},
    {"get10xtext2", &GameManager::get10xtext2},
};

// A screen missing from this table cannot be reached through screen(), so a new GameManager field
// needs a row here, and a renamed one needs both halves of its row changed.
constexpr Field<SceneObject> kScreens[] = {
    {"UiAllLevelsFinished", &GameManager::UiAllLevelsFinished},
    {"UITutorial", &GameManager::UITutorial},
    {"TutorialLevel", &GameManager::TutorialLevel},
    {"particles", &GameManager::particles},
    {"levelDataDamaged", &GameManager::levelDataDamaged},
    {"UiNextLevel", &GameManager::UiNextLevel},
    {"UiThemes", &GameManager::UiThemes},
    {"UiRateUs", &GameManager::UiRateUs},
    {"UIsupriseResult", &GameManager::UIsupriseResult},
    {"uiNextLevelButton", &GameManager::uiNextLevelButton},
    {"uiGet10xButton", &GameManager::uiGet10xButton},
    {"uiGetFreeItemButton", &GameManager::uiGetFreeItemButton},
    {"uiBallSelection", &GameManager::uiBallSelection},
    {"uiBucketSelection", &GameManager::uiBucketSelection},
    {"UiSettings", &GameManager::UiSettings},
    {"UiNoVibrationSprite", &GameManager::UiNoVibrationSprite},
    {"buttonSkip", &GameManager::buttonSkip},
    {"buttonWatchWideo", &GameManager::buttonWatchWideo},
};

// The name is matched before gm is looked at, so a mistyped name throws even when there is no
// controller, while a known name then gives null. N is deduced from the table, so adding rows
// needs no other change.
template <class T, size_t N>
const T* fieldOf(const GameManager* gm, const Field<T> (&fields)[N], const char* name) {
    for (const Field<T>& f : fields)
        if (std::strcmp(f.name, name) == 0) return gm ? (gm->*f.member).get() : nullptr;
    throw std::invalid_argument(std::string("the game view has no field ") + name);
}

}  // namespace

GameManager* controllerOf(Engine& engine) {
    SceneObject* o = engine.scene().find("GameManager");
    return o ? o->getComponent<GameManager>() : nullptr;
}

LevelManager* boardOf(Engine& engine) {
    GameManager* gm = controllerOf(engine);
    return gm ? gm->levelManager() : nullptr;
}

// Both pointers are taken once and not refreshed, so make a new view after a launch or a change of
// level instead of keeping an old one.
GameView::GameView(Engine* engine) {
    if (!engine) return;
    // The view reads hidden screens too: the ones the scene builds when first shown are built now.
    engine->scene().buildAllDeferred();
    controller_ = controllerOf(*engine);
    board_ = controller_ ? controller_->levelManager() : nullptr;
}

const TextLabel* GameView::label(const char* field) const { return fieldOf(controller_, kLabels, field); }

const SceneObject* GameView::screen(const char* field) const { return fieldOf(controller_, kScreens, field); }

// Goes from the controller to its coin counter to that counter's label; a gap at either step gives
// null.
const TextLabel* GameView::completionCoinLabel() const {
    const CoinCounter* counter = controller_ ? controller_->completionCoins.get() : nullptr;
    return counter ? counter->label.get() : nullptr;
}

const ProgressTransfer* GameView::transfer() const {
    const SceneObject* settings = controller_ ? controller_->UiSettings.get() : nullptr;
    return settings ? settings->getComponent<ProgressTransfer>() : nullptr;
}

// The search includes inactive objects, so finding the notice does not mean it is showing; the
// caller has to check that.
const SceneObject* GameView::saveProblemNotice() const {
    return controller_ ? controller_->object().scene().findIncludingInactive("saveProblemNotice") : nullptr;
}

// Empty references are left out, so callers can use each pointer without a check; without a board
// the list is empty.
std::vector<const Bucket*> GameView::buckets() const {
    std::vector<const Bucket*> out;
    if (board_)
        for (const Ref<Bucket>& b : board_->buckets)
            if (b) out.push_back(b.get());
    return out;
}

std::vector<const Ball*> GameView::balls(const Bucket& bucket) {
    std::vector<const Ball*> out;
    for (const Ref<Ball>& b : bucket.balls)
        if (b) out.push_back(b.get());
    return out;
}

// A ball reference alone is not enough: isPicked must be set as well.
const Ball* GameView::held() const {
    return controller_ && controller_->isPicked && controller_->ball ? controller_->ball.get() : nullptr;
}

}  // namespace bs::script
