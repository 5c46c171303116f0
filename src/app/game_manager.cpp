// The controller's construction: its named operations and the fixed per-level tables.
#include "app/game_manager.h"

#include <array>

#include "board/level_manager.h"

namespace bs {

namespace {

// Reward-bar percent of levels 0..74, five levels to a group, each group summing to 100.
constexpr std::array<int32_t, 75> kFirstRewardFees = {
    18, 16, 18, 17, 31, 17, 15, 15, 16, 37, 19, 18, 19, 18, 26, 17, 17, 19, 17, 30, 19, 19, 17, 16, 29,
    17, 15, 15, 19, 34, 19, 16, 15, 19, 31, 19, 16, 16, 17, 32, 17, 19, 18, 16, 30, 15, 17, 15, 16, 37,
    19, 18, 19, 18, 26, 19, 15, 19, 17, 30, 17, 17, 17, 17, 32, 19, 16, 19, 15, 31, 19, 18, 18, 16, 29,
};
// From level 75 on the fees repeat this cycle.
constexpr std::array<int32_t, 25> kRewardFeeCycle = {
    19, 16, 15, 17, 33, 15, 16, 18, 19, 32, 15, 19, 18, 17, 31, 15, 16, 19, 15, 35, 16, 19, 17, 15, 33,
};

}  // namespace

namespace {

struct FixedTables {
    std::vector<int32_t> rewardfees, bonus10x, rateLevel, coins;
};

const FixedTables& fixedTables() {
    static const FixedTables tables = [] {
        FixedTables t;
        t.rewardfees.reserve(600);
        for (int32_t level = 0; level < 600; ++level)
            t.rewardfees.push_back(level < 75 ? kFirstRewardFees[size_t(level)]
                                              : kRewardFeeCycle[size_t((level - 75) % 25)]);
        for (int32_t level = 0; level < 150; ++level) t.bonus10x.push_back(level == 11 || level % 5 == 3 ? 1 : 0);
        t.rateLevel = {3, 7, 11, 18, 29, 40, 65};
        t.coins = {17, 17, 17, 16, 16, 16, 16, 21, 21, 21, 15, 27};
        return t;
    }();
    return tables;
}

}  // namespace

// The tables are constants of the game: built once per process, shared by every scene's controller.
// Each part of the controller registers its own named operations, in the order of game_manager.h.
GameManager::GameManager()
    : rewardfees(fixedTables().rewardfees),
      bonus10x(fixedTables().bonus10x),
      coins(fixedTables().coins),
      rateLevel(fixedTables().rateLevel) {
    defineStartupOperations();
    defineLevelEndOperations();
    defineCoinOperations();
    defineCompletionOperations();
    defineNavigationOperations();
    defineThemeOperations();
    defineAdOperations();
    defineRewardedOperations();
    defineRateOperations();
    defineSettingsOperations();
}

LevelManager* GameManager::levelManager() const { return level_.get(); }

}  // namespace bs
