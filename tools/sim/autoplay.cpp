#include "autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <ostream>
#include <sstream>

#include "app/game_manager.h"
#include "autoplay_host.h"
#include "backends/native/analytics_build.h"
#include "backends/services/settings_file.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "progress/preference_keys.h"
#include "solver/solver.h"

namespace bs::sim {

namespace {

using Clock = std::chrono::steady_clock;

// The completion screen's tenfold-deal button, by the name the game gives it.
constexpr const char* kTenfoldDealButton = "Get10xButton";
// The play screen's skip-level deal: it appears whenever a rewarded ad has loaded, also after the
// level began; pressing it would leave the level by an ad instead of the next-level button.
constexpr const char* kSkipDealButton = "buttonSkip";

struct Tally {
    int played = 0, finished = 0, moves = 0, taps = 0, presses = 0, reloads = 0, failures = 0;
    // Levels whose completion screen gave no next-level button, so the driver stored the next level
    // and reloaded the scene itself (the completion sequence was not there to check).
    int withoutCompletionScreen = 0;
    int adsClosed = 0, tenfoldDeals = 0;
};

class Autoplay {
public:
    Autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err), game_({options.levelsDir, options.seed, options.adFill}, store_) {}

    int run() {
        const auto started = Clock::now();
        std::shared_ptr<services::AnalyticsQueue> queue;
        if (!options_.servicesFile.empty()) {
            const ServicesSettings settings = services::readServicesSettings(options_.servicesFile, true);
            queue = services::makeAnalyticsQueue(std::filesystem::path(options_.dataDir) / "analytics.sqlite", settings,
                                                  store_);
            game_.setAnalytics(queue);
        }
        // An installed game past its tutorial: the first-run routine writes its values, then the
        // player is on level FROM.
        game_.launch();
        game_.frames(2);
        store_.write(prefkeys::kTutorialDone, 1);
        store_.write(prefkeys::kLevel, options_.from);
        game_.launch();
        game_.frames(2);
        if (options_.listButtons) return listButtons(options_.from);
        for (int level = options_.from; level <= options_.to; ++level)
            if (!playLevel(level)) break;
        if (queue && !queue->drain(60)) {
            err_ << "autoplay: analytics: events are left in " << options_.dataDir << "/analytics.sqlite, not uploaded\n";
            ++tally_.failures;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        char line[320];
        std::snprintf(line, sizeof line,
                      "autoplay: levels %d-%d: %d played, %d finished, %d moves, %d taps, %d button presses, "
                      "%d scene reloads, %llu frames, %d without a completion screen, ads %s: %d full-screen ads "
                      "closed, %d tenfold deals, %d failures, %.1f s",
                      options_.from, options_.to, tally_.played, tally_.finished, tally_.moves, tally_.taps,
                      tally_.presses, tally_.reloads, (unsigned long long)game_.framesRun(),
                      tally_.withoutCompletionScreen, adFillName(adFillFor(options_.adFill, options_.seed)),
                      tally_.adsClosed, tally_.tenfoldDeals, tally_.failures, seconds);
        out_ << line << std::endl;
        return tally_.failures == 0 && tally_.finished == options_.to - options_.from + 1 ? 0 : 1;
    }

private:
    bool fail(int level, const std::string& what) {
        ++tally_.failures;
        // The levels before it shaped the coins, the draws and the ads, so the replay is the whole run.
        err_ << "autoplay: level " << level << ": " << what << " (replay: ballsort-sim --autoplay " << options_.from
             << "-" << level << " --seed " << options_.seed << " --ad-fill " << adFillName(options_.adFill)
             << (options_.levelsDir.empty() ? "" : " --levels " + options_.levelsDir) << ")" << std::endl;
        return false;
    }

    // Runs frames until `done` holds, at most `seconds` of game time; false when it never did. A
    // full-screen ad that comes meanwhile is closed as soon as it offers its close button (it pauses
    // game time, so the frames it takes do not count).
    bool waitFor(const std::function<bool()>& done, float seconds) {
        const int limit = int(seconds / game_.frameTime()) + 1;
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (game_.fullScreenAd() != AdScreen::FullScreen::None) {
                closeAd();
                --i;
                continue;
            }
            game_.frame();
        }
        return done();
    }

    // Presses the full-screen ad's close button once it is offered; counts the ads closed.
    void closeAd() {
        for (int i = 0; i < 10 && game_.fullScreenAd() != AdScreen::FullScreen::None; ++i)
            if (!game_.closeFullScreenAd()) game_.frame();
        if (game_.fullScreenAd() != AdScreen::FullScreen::None) {
            game_.ads().closed();  // never offered: the network ends it
            game_.frame();
        }
        ++tally_.adsClosed;
    }

    // The tenfold deal on about half the levels that offer it: the ad is watched to the end, the
    // network reports the reward, the player closes it. True when the reward was reported.
    bool takeTenfoldDeal() {
        const std::optional<VisibleButton> deal = game_.visibleButton(kTenfoldDealButton);
        if (!deal || rng_() % 2) return false;
        game_.press(*deal);
        ++tally_.presses;
        if (game_.fullScreenAd() != AdScreen::FullScreen::Rewarded) return false;
        game_.frame();
        const bool earned = game_.ads().earned();
        closeAd();
        game_.frames(2);  // the reward reaches the game thread
        if (earned) ++tally_.tenfoldDeals;
        return earned;
    }

    solver::Layout layoutOf(const LevelManager& lm) const {
        solver::Layout layout;
        for (const Ref<Bucket>& b : lm.buckets) {
            solver::BallStack stack;
            if (b)
                for (const Ref<Ball>& ball : b->balls)
                    if (ball) stack.push_back(ball->color);
            layout.push_back(stack);
        }
        return layout;
    }

    bool tap(int level, Bucket& bucket) {
        if (!game_.tapBucket(bucket)) return fail(level, "no point of the screen reaches " + bucket.n());
        ++tally_.taps;
        return true;
    }

    int listButtons(int level) {
        const auto list = [&](const char* when) {
            for (const VisibleButton& b : game_.visibleButtons())
                out_ << "button " << when << " " << b.name << " " << int(b.x) << " " << int(b.y) << "\n";
        };
        list("start");
        // One press deeper: the buttons of each screen a start button opens.
        std::vector<std::string> seen;
        for (const VisibleButton& b : game_.visibleButtons()) seen.push_back(b.name);
        for (const std::string& name : seen) {
            game_.engine().loadScene(0);
            game_.frames(2);
            for (const VisibleButton& b : game_.visibleButtons())
                if (b.name == name) game_.press(b);
            game_.frames(30);
            for (const VisibleButton& b : game_.visibleButtons())
                if (std::find(seen.begin(), seen.end(), b.name) == seen.end())
                    out_ << "button after-" << name << " " << b.name << " " << int(b.x) << " " << int(b.y) << "\n";
        }
        game_.engine().loadScene(0);
        game_.frames(2);
        const bool finished = playLevel(level, false);
        std::optional<VisibleButton> next;
        waitFor([&] { return bool(next = nextLevelButton()); }, 8);
        list("end");
        out_.flush();
        return finished ? 0 : 1;
    }

    bool playLevel(int level, bool leave = true) {
        GameManager* gm = game_.controller();
        LevelManager* lm = game_.level();
        if (!gm || !lm) return fail(level, "no board was built");
        if (gm->current_level != level) return fail(level, "the game is on level " + std::to_string(gm->current_level));
        ++tally_.played;
        const solver::Result solved = solver::solve(layoutOf(*lm));
        if (!solved.solved) return fail(level, "the solver found no solution" + (solved.error.empty() ? "" : ": " + solved.error));

        startButtons_.clear();
        for (const VisibleButton& b : game_.visibleButtons()) startButtons_.push_back(b.name);
        const int32_t coinsBefore = store_.read(prefkeys::kUserCoin, 0);
        const int32_t totalBefore = store_.read(prefkeys::kRewardedPercentTotal, 0);
        const Ref<GameManager> controller(gm);
        for (const solver::Move& move : solved.moves) {
            Bucket* from = lm->buckets[size_t(move.from)].get();
            Bucket* to = lm->buckets[size_t(move.to)].get();
            if (!from || !to) return fail(level, "a bucket of the board is gone");
            think();
            if (!tap(level, *from)) return false;
            if (!waitFor([&] { return controller && controller->isClickAvailable && controller->isPicked; }, 2))
                return fail(level, "the ball of " + from->n() + " was not lifted");
            if (!tap(level, *to)) return false;
            if (!waitFor([&] { return controller && controller->isClickAvailable && !controller->isPicked; }, 3) &&
                !(controller && controller->levelEnded()))
                return fail(level, "the ball did not land in " + to->n() + " or taps were not accepted again");
            ++tally_.moves;
        }
        if (!waitFor([&] { return controller && controller->levelEnded(); }, 3))
            return fail(level, "the board is sorted but the level did not end");
        ++tally_.finished;
        return !leave || leaveLevel(level, coinsBefore, totalBefore);
    }

    // The player's pause before a move: game time passes (an ad that comes meanwhile is closed).
    void think() {
        if (options_.thinkSeconds <= 0) return;
        std::uniform_real_distribution<double> share(0.5, 1.5);
        waitFor([] { return false; }, float(options_.thinkSeconds * share(thinkRng_)));
    }

    // The completion screen's next-level button: the visible button that runs LoadNextLevel.
    std::optional<VisibleButton> nextLevelButton() {
        for (VisibleButton& b : game_.visibleButtons())
            if (std::find(b.operations.begin(), b.operations.end(), "LoadNextLevel") != b.operations.end()) return b;
        return std::nullopt;
    }

    // Presses the next-level button; when a panel the completion sequence opened over it (the rate
    // prompt) takes the press, answers that panel with one of its own buttons and tries again.
    bool pressNextLevel(VisibleButton next) {
        const int loadsBefore = game_.engine().sceneLoads();
        for (int attempt = 0; attempt < 5; ++attempt) {
            game_.press(next);
            ++tally_.presses;
            if (waitFor([&] { return game_.engine().sceneLoads() > loadsBefore; }, 0.5f)) return true;
            // The tenfold deal sits under the panel with the next-level button: only the panel's own
            // buttons answer it (a run of presses on the deal once used up every attempt).
            std::vector<VisibleButton> answers;
            for (VisibleButton& b : game_.visibleButtons())
                if (b.name != next.name && b.name != kTenfoldDealButton && b.name != kSkipDealButton &&
                    std::find(startButtons_.begin(), startButtons_.end(), b.name) == startButtons_.end())
                    answers.push_back(b);
            if (answers.empty()) return false;
            game_.press(answers[rng_() % answers.size()]);
            ++tally_.presses;
            game_.frames(10);
            if (game_.engine().sceneLoads() > loadsBefore) return true;
            std::optional<VisibleButton> again = nextLevelButton();
            if (!again) return false;
            next = *again;
        }
        return false;
    }

    bool leaveLevel(int level, int32_t coinsBefore, int32_t totalBefore) {
        const int loadsBefore = game_.engine().sceneLoads();
        std::optional<VisibleButton> next;
        waitFor([&] { return bool(next = nextLevelButton()); }, 8);
        bool completionScreen = next.has_value();
        std::vector<int32_t> coinAmounts;
        std::vector<int32_t> fees;
        int32_t paid = -1;
        const bool tenfold = next && takeTenfoldDeal();
        if (tenfold) next = nextLevelButton();
        if (GameManager* gm = game_.controller()) coinAmounts = gm->coins, fees = gm->rewardfees, paid = gm->rewarded_coin;
        if (next) {
            if (!pressNextLevel(*next)) return fail(level, "the next-level button did not reload the scene");
        } else {
            // No completion screen in this build: move on as its next-level button would.
            ++tally_.withoutCompletionScreen;
            store_.write(prefkeys::kLevel, level + 1);
            game_.engine().loadScene(0);
        }
        if (!waitFor([&] { return game_.engine().sceneLoads() > loadsBefore; }, 2))
            return fail(level, "the next-level button did not reload the scene");
        ++tally_.reloads;
        game_.frames(2);

        const int32_t stored = store_.read(prefkeys::kLevel, -1);
        if (stored != level + 1) return fail(level, "the stored level is " + std::to_string(stored));
        if (completionScreen) {
            const int32_t gained = store_.read(prefkeys::kUserCoin, 0) - coinsBefore;
            if (std::find(coinAmounts.begin(), coinAmounts.end(), paid) == coinAmounts.end())
                return fail(level, "the level paid " + std::to_string(paid) + " coins, not one of the coin amounts");
            if (gained != paid * (tenfold ? 11 : 1))
                return fail(level, "the coins went up by " + std::to_string(gained) + " for a level that paid " +
                                       std::to_string(paid) + (tenfold ? " and a tenfold deal" : ""));
            const int32_t share = size_t(level) < fees.size() ? fees[size_t(level)] : -1;
            const int32_t sum = totalBefore + share;
            const int32_t expected = sum >= 100 ? 0 : sum;
            const int32_t total = store_.read(prefkeys::kRewardedPercentTotal, -1);
            if (share < 0 || total != expected)
                return fail(level, "the reward-bar total is " + std::to_string(total) + ", expected " +
                                       std::to_string(expected));
        }
        if (level + 1 < prefkeys::kLevelCount) {
            GameManager* gm = game_.controller();
            if (!gm || gm->current_level != level + 1) return fail(level, "the next scene is not on the next level");
        }
        if (options_.verbose)
            out_ << "level " << level << ": finished, coins " << store_.read(prefkeys::kUserCoin, 0) << ", bar "
                 << store_.read(prefkeys::kRewardedPercentTotal, 0) << std::endl;
        return true;
    }

    const AutoplayOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    MemoryPreferenceStore store_;
    AutoplayHost game_;
    Tally tally_;
    std::vector<std::string> startButtons_;  // visible when the level started
    std::mt19937_64 rng_{options_.seed};
    std::mt19937_64 thinkRng_{options_.seed ^ 0x7468696e6b};  // the pauses only
};

}  // namespace

bool parseLevelRange(const std::string& text, int& from, int& to) {
    std::istringstream in(text);
    char dash = 0;
    if (!(in >> from)) return false;
    if (in >> dash) {
        if (dash != '-' || !(in >> to)) return false;
    } else {
        to = from;
    }
    in >> std::ws;
    return in.eof() && from >= 0 && to >= from && to < prefkeys::kLevelCount;
}

int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    return Autoplay(options, out, err).run();
}

}  // namespace bs::sim
