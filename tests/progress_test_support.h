// Shared by the progress tests: a rewarded ad whose readiness a test sets, and short ways to
// finish a level and reach the screens.
#pragma once

#include <stdexcept>

#include "game_test_support.h"
#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progress/percent_animation.h"
#include "progress/theme_selection_ball_container.h"

namespace bs::test {

class FakeRewardedAd : public RewardedAd {
public:
    enum class State { Loaded, NotLoaded, Throws };
    explicit FakeRewardedAd(State s) : state(s) {}
    bool IsLoaded() const override {
        if (state == State::Throws) throw std::runtime_error("the ad service is gone");
        return state == State::Loaded;
    }
    void Show() override {}
    void Destroy() override {}
    State state;
};

inline bool shown(const Ref<SceneObject>& o) { return o && o->activeSelf(); }

// A store after the first run (every unlock key written) and the tutorial, on `level`.
inline std::map<std::string, int32_t> installedStore(int32_t level, int32_t coins = 10) {
    std::map<std::string, int32_t> prefs = playedStore(level);
    prefs["user_coin"] = coins;
    prefs["rewarded_percent_total"] = 0;
    prefs["ball_theme"] = 0;
    prefs["bucket_theme"] = 0;
    for (int i = 0; i < 12; ++i) {
        prefs["ball_" + std::to_string(i)] = i == 0;
        prefs["bucket_" + std::to_string(i)] = i == 0;
    }
    return prefs;
}

// Ends the level as the board does when its last bucket completes.
inline void finishLevel(GameRun& run) {
    run.gm().LevelIsFinished();
}

inline float barFill(GameRun& run) { return run.gm().pa->supriseBox->fillAmount; }

inline size_t countLight(const std::vector<std::string>& haptics) {
    size_t n = 0;
    for (const auto& h : haptics) n += h == "Light";
    return n;
}

}  // namespace bs::test
