/*
 * Examines the game between frames and returns the first broken rule as a sentence, or an empty
 * string. InvariantChecker::check goes from the stored values to the live coin balance, then to
 * the placement of the balls and last to taps that stay refused, so an early find hides later
 * ones. Only the count of stuck frames carries over between calls, which is why one checker has to
 * follow a run and be called once per frame.
 */
#include "monkey_invariants.h"

#include <map>
#include <set>
#include <vector>

#include "app/game_manager.h"
#include "backends/script/game_view.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "engine/engine_host.h"
#include "platform/preference_store.h"
#include "platform/scene_object.h"
#include "progress/preference_keys.h"

namespace bs::sim {

namespace {

// Climbs the parent links starting with the object itself, so the root counts as being under
// itself.
bool isUnder(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

bool isFlagKey(const std::string& key) {
    // Checked for every stored value after every frame: the names are made once.
    static const std::set<std::string> flags = [] {
        std::set<std::string> names{"installed", "tutorial_done", "hasRated", "vibration"};
        for (int i = 0; i < 12; ++i) names.insert({prefkeys::ballUnlockKey(i), prefkeys::bucketUnlockKey(i)});
        return names;
    }();
    return flags.count(key) > 0;
}

// Counts the places that claim each ball, then compares the counts with the object tree in both
// directions: tree to lists, and lists to tree.
std::string boardProblem(GameManager& gm, LevelManager& lm) {
    std::map<const Ball*, int> seen;
    for (const Ref<Bucket>& ref : lm.buckets) {
        const Bucket* b = ref.get();
        if (!b) return "the level's bucket list names a destroyed bucket";
        if (b->balls.size() > 4) return b->n() + " holds " + std::to_string(b->balls.size()) + " balls";
        for (const Ref<Ball>& ball : b->balls) {
            if (!ball) return b->n() + "'s list names a destroyed ball";
            ++seen[ball.get()];
        }
    }
    const Ball* held = gm.isPicked ? gm.ball.get() : nullptr;
    if (gm.isPicked && !held) return "a ball is held but the reference to it is empty";
    // A picked ball that is still in its bucket's list reaches 2 here and is reported below.
    if (held) ++seen[held];
    // Every ball of the level's object tree.
    std::vector<const SceneObject*> open{&lm.object()};
    while (!open.empty()) {
        const SceneObject& o = *open.back();
        open.pop_back();
        for (const SceneObject* child : o.children()) open.push_back(child);
        // The children were queued before this test, so balls beneath a dead object are still
        // examined.
        if (!o.alive()) continue;
        const Ball* ball = o.getComponent<Ball>();
        if (!ball) continue;
        // A ball that no list names gets a fresh entry of 0 here, so a lost ball is reported as
        // being in 0 places.
        const int count = seen[ball];
        if (count != 1)
            return "ball " + o.name() + " (colour " + std::to_string(ball->color) + ") is in " + std::to_string(count) +
                   " places (bucket lists and the hand)";
    }
    // The walk above can't meet a ball that hangs elsewhere in the scene, so listed balls are
    // checked from their own side.
    for (const auto& [ball, count] : seen)
        if (!isUnder(ball->object(), lm.object())) return "a ball outside the level is listed";
    return {};
}

}  // namespace

std::string storedValueProblem(const std::string& key, int32_t value) {
    const auto outside = [&](int32_t lo, int32_t hi) {
        return "stored " + key + " = " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
               std::to_string(hi);
    };
    if (isFlagKey(key) && value != 0 && value != 1) return outside(0, 1);
    // Themes 0 to 11 match the twelve unlock keys per kind built in isFlagKey.
    if ((key == prefkeys::kBallTheme || key == prefkeys::kBucketTheme) && (value < 0 || value > 11)) return outside(0, 11);
    if (key == prefkeys::kLevel && (value < 0 || value > prefkeys::kLevelCount)) return outside(0, prefkeys::kLevelCount);
    if (key == prefkeys::kUserCoin && value < 0) return "the stored coin balance is " + std::to_string(value);
    if (key == prefkeys::kRewardedPercentTotal && (value < 0 || value > 99)) return outside(0, 99);
    return {};
}

std::string InvariantChecker::check(EngineHost& engine, const PreferenceStore& store) {
    for (const auto& [key, value] : store.all())
        if (std::string problem = storedValueProblem(key, value); !problem.empty()) return problem;

    GameManager* gm = script::controllerOf(engine);
    if (!gm) {
        framesStuck_ = 0;
        return {};
    }
    if (gm->user_coin < 0) return "the coin balance is " + std::to_string(gm->user_coin);
    LevelManager* lm = script::boardOf(engine);
    if (!lm) {
        framesStuck_ = 0;
        return {};
    }
    if (std::string problem = boardProblem(*gm, *lm); !problem.empty()) return problem;

    // A completion callback sets the flag in the frame its animation ends; a frame later with the
    // flag still clear and nothing moving, taps would stay refused for good.
    const bool tutorial = gm->UITutorial && gm->UITutorial->activeInHierarchy();
    const bool waiting = !gm->isClickAvailable && !gm->levelEnded() && !tutorial &&
                         engine.tweens().runningWithKey("MoveBall") == 0;
    // The first waiting frame gives 1 and is tolerated, the second in a row gives 2 and is
    // reported; any other frame starts again from 0.
    framesStuck_ = waiting ? framesStuck_ + 1 : 0;
    if (framesStuck_ >= 2) return "taps stay refused after every animation has ended";
    return {};
}

}  // namespace bs::sim
