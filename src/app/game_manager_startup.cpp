// Scene start and level loading: every level attempt begins here, because every change of level
// stores the index and reloads the scene.
#include "app/game_manager.h"
#include "assist/replay_request.h"
#include "board/bottom_obect.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "board/level_records.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ref_setters.h"
#include "platform/widgets.h"
#include "presentation/background.h"
#include "progress/preference_keys.h"
#include "progress/coin_balance.h"
#include "progress/saved_values.h"
#include "services/app_constants.h"
#include "services/services_helper.h"

namespace bs {

void GameManager::defineStartupOperations() { defineOperation("LoadLevel", [this] { LoadLevel(); }); }

// Turns the zero-based index into a one-based label padded to three digits: index 0 gives "001",
// 98 gives "099" and 599 gives "600".
std::string levelNumberText(int32_t index) {
    const int32_t n = index + 1;
    const std::string digits = std::to_string(n);
    if (n <= 9) return "00" + digits;
    if (n <= 99) return "0" + digits;
    return digits;
}

// Takes one of three ways out, in this order: the tutorial on the first start, the finished screen
// when no level is left, or the normal load. The first two return before LoadLevel, so no board is
// made for them.
void GameManager::onStart() {
    using namespace prefkeys;
    PreferenceStore& prefs = engine().prefs();

    if (ServicesHelper* services = fbh.get()) services->Activate();
    engine().tweens().setDiscardOnSceneLoad(true);
    testMode = AppConstants::ads_test_mode;
    log().info(std::string("Test mode : ") + (testMode ? "True" : "False"));

    if (savedValue(prefs, kTutorialDone, 0) == 0) {
        isClickAvailable = false;
        setActive(UITutorial, true);
        setActive(TutorialLevel, true);
        setText(textNextLevel, "Let's Start Game :) ");
        setText(textNextLevel2, "Let's Start Game :) ");
        // The flag is written as the tutorial is shown, not when it ends, so the next scene start
        // goes past this block whatever the player did here.
        prefs.write(kTutorialDone, 1);
        return;
    }

    isClickAvailable = true;
    // A replay of a finished level (the level select) plays that level and offers nothing on the way.
    const int32_t replay = replayedLevel(engine());
    // Valid indexes end at kLevelCount - 1, so a saved value equal to kLevelCount means there is
    // no next level. A replay skips this test, which lets a player who has finished everything
    // still play an old level.
    if (replay < 0 && savedValue(prefs, kLevel, 0) >= kLevelCount) {
        setActive(UiAllLevelsFinished, true);
        return;
    }

    UpdateCoin();
    startTime = engine().time();
    // LoadLevel works out the same index again, but it is skipped when activated is false. The
    // advert conditions below need the value either way.
    current_level = replay >= 0 ? replay : savedValue(prefs, kLevel, 0);
    InitAds();
    if (activated) LoadLevel();
    // Index 0, the first level, gets neither kind of advert. A replay holds back the interstitial
    // but not the banner.
    if (AppConstants::bannerEnabled && current_level >= 1) RequestBannerAd();
    if (replay < 0 && AppConstants::showIntersitiaInSceneLoaded && AppConstants::advertiseEnabled && current_level >= 1)
        ShowInterstitialAd();
}

// Picks the container by blocks of 150 and sets offset to the block's first level, so that level -
// offset is the index inside it. Level 437 gives container_3 with offset 300, hence record 137.
// Neither end of the range is checked here; LoadLevel tests the record it gets.
LevelItems* GameManager::containerFor(int32_t level, int32_t& offset) const {
    if (level < 150) {
        offset = 0;
        return container_1.get();
    }
    if (level < 300) {
        offset = 150;
        return container_2.get();
    }
    if (level < 450) {
        offset = 300;
        return container_3.get();
    }
    offset = 450;
    return container_4.get();
}

// Builds the board for the replayed level, or else for the saved one. The index is read afresh
// because this is also a named operation that can run apart from onStart. The labels are filled
// before the record is looked up, so they show the right number even when the level data turns out
// to be unusable.
void GameManager::LoadLevel() {
    using namespace prefkeys;
    PreferenceStore& prefs = engine().prefs();

    if (Background* background = bg.get()) background->ChangeColor();
    const int32_t replay = replayedLevel(engine());
    current_level = replay >= 0 ? replay : savedValue(prefs, kLevel, 0);
    log().info("Load Level " + std::to_string(current_level));
    user_coin = coinBalance(prefs);

    const std::string number = levelNumberText(current_level);
    setText(LevelString, "Level \n" + number + "/600");
    setText(LevelStringEndUI, "Level \n" + number + " \n Completed ");
    setText(UserCoin, std::to_string(user_coin));

    // The call also fills leveloffset through its reference parameter; the record lookups below
    // depend on the two belonging together.
    level_item_container = containerFor(current_level, leveloffset);
    log().info("Container activated : Done !");

    const LevelItems* container = level_item_container.get();
    // Records are numbered from 0 within each container, so the offset has to come off first. A
    // missing container and a missing record both end up as null and take the same way out.
    const LevelItem* record = container ? container->record(current_level - leveloffset) : nullptr;
    if (!record) {
        // A refused file holds no records, a refused record is marked; both were reported when the
        // file was read. Anything else is new.
        if (!container)
            log().error("LoadLevel: the scene has no level container for level " + std::to_string(current_level));
        else if (container->size() != 0 && !container->isRefused(current_level - leveloffset))
            log().error("LoadLevel: no level record for level " + std::to_string(current_level));
        showLevelDataDamaged();
        return;
    }

    Scene& scene = object().scene();
    SceneObject* test = scene.find("Test");
    if (!test) {
        log().error("LoadLevel: the scene has no object named \"Test\" to hold the level");
        return;
    }
    SceneObject& levelObject = scene.createObject("Level_" + std::to_string(current_level));
    LevelManager& lm = levelObject.addComponent<LevelManager>();
    levelObject.setParent(test, true);
    // The links, the floor values and level_ are all set before the first InstantiateBucket call,
    // which is handed lm.
    lm.gm = this;
    level_ = &lm;

    // The floor values go into the level manager first because placeFloor reads them from there,
    // not from the record.
    lm.bottom_position = record->bottom_position;
    lm.bottom_rotation = record->bottom_rotation;
    lm.bottom_scale = record->bottom_scale;
    placeFloor(lm);

    for (const LevelBucket& lb : record->buckets) {
        SceneObject* made = scene.instantiate("Bucket");
        Bucket* b = made ? made->getComponent<Bucket>() : nullptr;
        if (!b) {
            log().error("LoadLevel: the \"Bucket\" template makes no bucket");
            // The object exists but is no use without a Bucket component, so it is removed before
            // the load stops. Buckets made in earlier rounds stay on the board.
            if (made) scene.destroy(made);
            return;
        }
        made->setParent(&levelObject, true);
        b->InstantiateBucket(lb, lm);
    }
}

// Moves the scene's one tagged floor object instead of making a new one. A missing floor or
// missing defaults are logged and nothing more, and LoadLevel still goes on to make the buckets.
void GameManager::placeFloor(const LevelManager& lm) const {
    SceneObject* floor = object().scene().findWithTag("bottom");
    if (!floor) {
        log().error("LoadLevel: the scene has no object tagged \"bottom\" for the floor");
        return;
    }
    // Only x decides: a record with x exactly 0 keeps the floor's own default placement.
    if (lm.bottom_position.x != 0) {
        floor->setLocalPosition(lm.bottom_position);
        floor->setLocalScale(lm.bottom_scale);
        floor->setLocalEulerAngles(lm.bottom_rotation);
        return;
    }
    const BottomObect* defaults = floor->getComponent<BottomObect>();
    if (!defaults) {
        log().error("LoadLevel: the floor carries no BottomObect with its default placement");
        return;
    }
    floor->setLocalPosition(defaults->def_position);
    floor->setLocalScale(defaults->def_scale);
    floor->setLocalEulerAngles(defaults->def_rotation);
}

void GameManager::showLevelDataDamaged() { setActive(levelDataDamaged, true); }

// The index must be stored before the scene is loaded, because the new scene's onStart and
// LoadLevel read it from the preferences. The value is zero-based: SetLevel(12) leads to the level
// labelled "013".
void GameManager::SetLevel(int32_t level) {
    engine().prefs().write(prefkeys::kLevel, level);
    engine().loadScene(0);
}

}  // namespace bs
