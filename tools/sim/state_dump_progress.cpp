/*
 * Writes the state of the completion, theme, surprise and code transfer screens, reading it
 * through the game view and its controller, so callers need a view that has a controller. The
 * "GameManager", "texts" and "active" sections are extended, while "progress" and "transfer" are
 * assigned whole, replacing earlier values. The surprise controller and the two theme grids are
 * looked up once and serve both the "active" and "progress" sections.
 */
#include "state_dump_progress.h"

#include "app/game_manager.h"
#include "backends/script/game_view.h"
#include "content/random_unlock_refusal.h"
#include "platform/float_text.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progress/percent_animation.h"
#include "progress/progress_transfer.h"
#include "progress/suprise_controller.h"
#include "progress/theme_selection_ball_container.h"

namespace bs::sim {

namespace {

using Json = nlohmann::ordered_json;

Json number(float v) { return std::stod(floatText(v)); }

// Null means there is no such object, false that it exists but is switched off.
Json activeOf(const SceneObject* o) { return o ? Json(o->activeSelf()) : Json(nullptr); }
Json activeOf(const Ref<SceneObject>& o) { return activeOf(o.get()); }

Json grid(const ThemeSelectionBallContainer* g) {
    if (!g) return nullptr;
    // Both components are looked for on the grid's one button object, so a missing object leaves
    // both null.
    const Button* random = g->button ? g->button->getComponent<Button>() : nullptr;
    const auto* refusal = g->button ? g->button->getComponent<content::RandomUnlockRefusal>() : nullptr;
    Json enabled = Json::array();
    // Empty slots are kept as null, so a position here matches the position in buttonScripts. The
    // highlighted list below holds indexes instead, such as [2] when only the third is lit.
    for (const Ref<Button>& b : g->buttonScripts) enabled.push_back(b ? Json(b->enabled()) : Json(nullptr));
    Json highlighted = Json::array();
    for (size_t i = 0; i < g->hlObjects.size(); ++i)
        if (g->hlObjects[i] && g->hlObjects[i]->activeSelf()) highlighted.push_back(i);
    return {{"selectKey", g->selectKey},
            {"statues", g->statues},
            {"unlocked", g->unlocked()},
            {"buttonScripts_enabled", enabled},
            {"button_interactable", random ? Json(random->interactable) : Json(nullptr)},
            {"animindex", g->tick()},
            {"randombuttons", g->drawOrder()},
            {"highlighted", highlighted},
            {"unlockRunning", g->unlockRunning()},
            // Shown grey with "Need 300 coins": too few coins and no draw running.
            {"random_refused", Json(refusal ? Json(refusal->refused()) : Json(nullptr))}};
}

}  // namespace

void addProgressDump(Json& dump, const script::GameView& view) {
    const GameManager& gm = *view.controller();
    // ordered_json keeps its members in a vector, so adding a key to dump can move the others.
    // Each section reference is therefore used only until the next section is looked up.
    Json& c = dump["GameManager"];
    c["rewarded_coin"] = gm.rewarded_coin;
    c["last_reward_percent"] = gm.last_reward_percent;
    c["targetAmount"] = number(gm.targetAmount);
    c["levels"] = gm.levels.size();

    Json& texts = dump["texts"];
    for (const char* field : {"finish_rewarded_percent_text", "finish_rewarded_coin_text", "get10xtext", "get10xtext2"}) {
        const TextLabel* l = view.label(field);
        texts[field] = l ? Json(l->text) : Json(nullptr);
    }
    // The completion screen's coin balance, as it reads now (it counts up to a new balance).
    const TextLabel* balance = view.completionCoinLabel();
    texts["completionCoinText"] = balance ? Json(balance->text) : Json(nullptr);

    Json& active = dump["active"];
    for (const char* field : {"UiNextLevel", "UiThemes", "UiRateUs", "UIsupriseResult", "uiNextLevelButton", "uiGet10xButton",
                              "uiGetFreeItemButton", "uiBallSelection", "uiBucketSelection", "buttonSkip", "buttonWatchWideo"})
        active[field] = activeOf(view.screen(field));
    const ThemeSelectionBallContainer* ballGrid = gm.ThemeBallSelection.get();
    const ThemeSelectionBallContainer* bucketGrid = gm.ThemeBucketSelection.get();
    // The dotted keys are plain strings, not nested objects. Null covers both a missing grid and a
    // grid without a button.
    active["ThemeBallSelection.button"] = ballGrid ? activeOf(ballGrid->button) : Json(nullptr);
    active["ThemeBucketSelection.button"] = bucketGrid ? activeOf(bucketGrid->button) : Json(nullptr);
    const SupriseController* gift = gm.UIsupriseResult ? gm.UIsupriseResult->getComponent<SupriseController>() : nullptr;
    active["seq_1_container"] = gift ? activeOf(gift->seq_1_container) : Json(nullptr);
    active["seq_2_container"] = gift ? activeOf(gift->seq_2_container) : Json(nullptr);
    const Scene& scene = gm.object().scene();
    // These are looked up by object name, and inactive objects are included so that a hidden one
    // reads false, not null.
    for (const char* name : {"restartButton", "themesButton", "resetConfirm"})
        active[name] = activeOf(scene.findIncludingInactive(name));

    Json progress;
    const PercentAnimation* bar = gm.pa.get();
    // The bar has its own targetAmount, reported apart from the controller's value under
    // "GameManager".
    progress["pa"] = bar ? Json{{"supriseBox", bar->supriseBox ? number(bar->supriseBox->fillAmount) : Json(nullptr)},
                                {"targetAmount", number(bar->targetAmount)},
                                {"speed", number(bar->speed)},
                                {"startAnimation", bar->startAnimation}}
                         : Json(nullptr);
    progress["ThemeBallSelection"] = grid(ballGrid);
    progress["ThemeBucketSelection"] = grid(bucketGrid);
    Json pages;
    for (const char* field : {"uiBallSelection", "uiBucketSelection"}) {
        const SceneObject* page = view.screen(field);
        pages[field] = page ? number(page->position().x) : Json(nullptr);
    }
    progress["page_x"] = pages;
    // The loop does not stop at the first active bucket, so the last one wins: with 1 and 4 active
    // the result is 4. With none active, or no surprise controller, it stays null.
    Json granted = nullptr;
    if (gift)
        for (size_t i = 0; i < gift->buckets.size(); ++i)
            if (gift->buckets[i] && gift->buckets[i]->activeSelf()) granted = i;
    progress["supriseBucket"] = granted;
    dump["progress"] = progress;

    // The settings card's transfer code: the code shown, what the keypad holds, the refusal line.
    const ProgressTransfer* transfer = view.transfer();
    // A missing label gives null, which keeps it apart from a label whose text is empty.
    const auto text = [](const Ref<TextLabel>& l) -> Json { return l ? Json(l->text) : Json(nullptr); };
    dump["transfer"] = transfer ? Json{{"code", text(transfer->codeText)},
                                       {"entry", text(transfer->entryText)},
                                       {"message", text(transfer->messageText)},
                                       {"entryOpen", activeOf(transfer->entryPanel)}}
                                : Json(nullptr);
}

}  // namespace bs::sim
