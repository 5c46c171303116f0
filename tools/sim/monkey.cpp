#include "monkey.h"

#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>

#include "app/game_manager.h"
#include "autoplay_host.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "monkey_invariants.h"
#include "platform/log.h"
#include "progress/preference_keys.h"
#include "solver/solver.h"

namespace bs::sim {

namespace {

// Keys a phone or a keyboard can send; the game reads some, the rest must do no harm.
const char* const kKeys[] = {"Escape", "Space", "Return", "Backspace", "P", "R", "N", "T", "D", "S", "1", "0"};

class Monkey {
public:
    Monkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err), rng_(options.seed),
          game_({options.levelsDir, options.seed, options.adFill}, store_) {
        game_.afterFrame = [this] { checkFrame(); };
        // The tenfold grant's log line, counted as it is written.
        log().setListener([this](const LogLine& line) {
            if (line.text == "Get10XCoin done !") ++tenfoldGrants_;
        });
    }
    ~Monkey() { log().setListener(nullptr); }

    int run() {
        game_.launch();
        while (!broken_ && game_.framesRun() < options_.frames) event();
        tally_.frames = game_.framesRun();
        tally_.failures = broken_ ? 1 : 0;
        char line[320];
        std::snprintf(line, sizeof line,
                      "monkey: seed %llu: %llu events, %llu frames, %llu tube taps, %llu screen taps, %llu button "
                      "presses, %llu keys, %llu waits, %llu scene reloads, %llu restarts, %llu level ends, %llu failures; "
                      "ads %s: %llu full-screen ads shown, %llu viewer events, %llu network faults",
                      (unsigned long long)options_.seed, (unsigned long long)tally_.events,
                      (unsigned long long)tally_.frames, (unsigned long long)tally_.bucketTaps,
                      (unsigned long long)tally_.screenTaps, (unsigned long long)tally_.buttonPresses,
                      (unsigned long long)tally_.keys, (unsigned long long)tally_.waits,
                      (unsigned long long)tally_.reloads, (unsigned long long)tally_.restarts,
                      (unsigned long long)tally_.levelEnds, (unsigned long long)tally_.failures,
                      adFillName(adFillFor(options_.adFill, options_.seed)), (unsigned long long)tally_.adsShown,
                      (unsigned long long)tally_.adViewerEvents, (unsigned long long)tally_.networkFaults);
        out_ << line << std::endl;
        return broken_ ? 1 : 0;
    }

    const MonkeyTally& tally() const { return tally_; }

private:
    uint64_t below(uint64_t n) { return n ? rng_() % n : 0; }

    void trace(const std::string& what) {
        if (options_.trace) out_ << "frame " << game_.framesRun() << ": " << what << "\n";
    }

    void checkFrame() {
        if (broken_) return;
        GameManager* gm = game_.controller();
        const bool ended = gm && gm->levelEnded();
        if (ended && !endedBefore_) ++tally_.levelEnds;
        endedBefore_ = ended;
        std::string problem = checker_.check(game_.engine(), store_);
        if (problem.empty()) problem = rewardProblem();
        if (problem.empty()) return;
        broken_ = true;
        const uint64_t frame = game_.framesRun();
        err_ << "monkey: invariant broken at frame " << frame << " (seed " << options_.seed << ", event "
             << tally_.events << "): " << problem << "\n  replay: ballsort-sim --monkey " << options_.seed
             << " --frames " << frame << (options_.levelsDir.empty() ? "" : " --levels " + options_.levelsDir)
             << " --trace" << std::endl;
    }

    // Each show of a rewarded ad owes one reward; a tenfold grant with none owed was paid twice.
    std::string rewardProblem() {
        const AdScreen::FullScreen ad = game_.fullScreenAd();
        if (ad != AdScreen::FullScreen::None && ad != adBefore_) {
            ++tally_.adsShown;
            if (ad == AdScreen::FullScreen::Rewarded) rewardOwed_ = true;
        }
        adBefore_ = ad;
        for (; grantsSeen_ < tenfoldGrants_; ++grantsSeen_) {
            if (!rewardOwed_) return "a rewarded ad's show paid its tenfold reward twice";
            rewardOwed_ = false;
        }
        return {};
    }

    void event() {
        ++tally_.events;
        if (game_.engine().sceneLoads() != scenesSeen_) newScene();
        // A full-screen ad takes the screen: half the time the player deals with it.
        if (const AdScreen::FullScreen ad = game_.fullScreenAd(); ad != AdScreen::FullScreen::None && below(2) == 0)
            return adViewer(ad);
        const uint64_t roll = below(1000);
        if (roll < 10) return networkFault();
        if (focused_) {
            // A player set on finishing this level: mostly the solver's taps, and once it is over
            // the buttons of the screens that follow.
            GameManager* gm = game_.controller();
            if (gm && gm->levelEnded()) {
                if (roll < 500) return pressButton();
                if (roll < 900) return wait(1 + int(below(60)));
                if (roll < 930) return tapTube();
                if (roll < 960) return tapAnywhere();
                if (roll < 990) return pressButton();
                if (roll < 997) return reload();
                return restart();
            }
            if (roll < 850) return solverMove();
            if (roll < 930) return wait(1 + int(below(20)));
            if (roll < 970) return tapTube();
            if (roll < 985) return tapAnywhere();
            if (roll < 995) return pressButton();
            if (roll < 998) return reload();
            return restart();
        }
        if (roll < 300) return tapTube();
        if (roll < 450) return solverMove();
        if (roll < 550) return tapAnywhere();
        if (roll < 700) return pressButton();
        if (roll < 740) return key();
        if (roll < 960) return wait(1 + int(below(40)));
        if (roll < 975) return wait(int((1 + below(4)) / game_.frameTime()));
        if (roll < 995) return reload();
        restart();
    }

    // Each scene gets a temperament: half the time a player who plays the level out.
    void newScene() {
        focused_ = below(2) == 0;
        scenesSeen_ = game_.engine().sceneLoads();
    }

    void tapTube() {
        LevelManager* lm = game_.level();
        if (!lm || lm->buckets.empty()) return tapAnywhere();
        Bucket* b = lm->buckets[below(lm->buckets.size())].get();
        if (!b) return;
        trace("tap " + b->n());
        if (game_.tapBucket(*b)) ++tally_.bucketTaps;
    }

    // A tap a player who knows the answer would make: the next tap of the solver's shortest finish
    // from the board as it stands, so levels end and the screens after them are reached.
    void solverMove() {
        GameManager* gm = game_.controller();
        LevelManager* lm = game_.level();
        if (!gm || !lm || lm->buckets.size() > size_t(solver::kMaxBuckets)) return tapTube();
        if (gm->isPicked) {
            // Holding a ball: drop it back into its own bucket, the one tap always allowed.
            for (const Ref<Bucket>& b : lm->buckets)
                if (b && gm->ball && b->bucket_id == gm->ball->bucket_id) {
                    trace("drop back " + b->n());
                    if (game_.tapBucket(*b)) ++tally_.bucketTaps;
                    return;
                }
            return tapTube();
        }
        solver::Layout layout;
        for (const Ref<Bucket>& b : lm->buckets) {
            solver::BallStack stack;
            if (b)
                for (const Ref<Ball>& ball : b->balls)
                    if (ball) stack.push_back(ball->color);
            layout.push_back(stack);
        }
        if (solver::isFinished(layout)) return wait(10);
        // The rest of the last finish still holds when the board is the one its previous move led
        // to: a player who knows the answer does not think it out again after every move.
        if (layout == unsolved_) return tapTube();
        if (layout != plannedFrom_ || plan_.empty()) {
            // A state budget, not a time budget, keeps the answer the same on every machine.
            solver::Limits limits;
            limits.time_budget = std::chrono::milliseconds(60000);
            limits.state_budget = 20000;
            solver::Result r = solver::solve(layout, limits);
            if (!r.solved || r.moves.empty()) {
                unsolved_ = layout;
                return tapTube();
            }
            plan_ = std::move(r.moves);
        }
        const solver::Move move = plan_.front();
        plan_.erase(plan_.begin());
        plannedFrom_ = layout;
        solver::applyMove(plannedFrom_, move);
        Bucket* from = lm->buckets[size_t(move.from)].get();
        Bucket* to = lm->buckets[size_t(move.to)].get();
        if (!from || !to) return;
        trace("solver move " + from->n() + " -> " + to->n());
        if (!game_.tapBucket(*from)) return;
        ++tally_.bucketTaps;
        game_.frames(7);
        if (game_.tapBucket(*to)) ++tally_.bucketTaps;
    }

    void tapAnywhere() {
        const float x = float(below(uint64_t(game_.engine().screenWidth())));
        const float y = float(below(uint64_t(game_.engine().screenHeight())));
        std::ostringstream what;
        what << "tap-at " << x << " " << y;
        trace(what.str());
        game_.tapAt(x, y);
        ++tally_.screenTaps;
    }

    void pressButton() {
        const std::vector<VisibleButton> buttons = game_.visibleButtons();
        if (buttons.empty()) return tapAnywhere();
        const VisibleButton& b = buttons[below(buttons.size())];
        trace("press " + b.name);
        game_.press(b);
        ++tally_.buttonPresses;
    }

    // The player in front of a full-screen ad, and the network's reports on it.
    void adViewer(AdScreen::FullScreen ad) {
        ++tally_.adViewerEvents;
        const uint64_t roll = below(100);
        if (ad == AdScreen::FullScreen::Rewarded && roll < 50) {
            // Watched to the end; now and then the network reports the reward twice.
            const bool twice = roll < 5;
            trace(twice ? "ad earned twice" : "ad earned");
            game_.ads().earned();
            if (twice) game_.ads().earned();
            return game_.frame();
        }
        if (roll < 90) {
            trace("press AdClose");
            if (!game_.closeFullScreenAd()) game_.frame();
            return;
        }
        trace("ad closed by the network");
        game_.ads().closed();
        game_.frame();
    }

    // The network at its worst, at any time: a reward for the latest rewarded ad shown (again, or
    // after its close), a pending load answered late, filled or failed.
    void networkFault() {
        ++tally_.networkFaults;
        static constexpr services::AdKind kKinds[] = {services::AdKind::Banner, services::AdKind::Interstitial,
                                                       services::AdKind::Rewarded};
        const services::AdKind kind = kKinds[below(3)];
        switch (below(3)) {
            case 0:
                trace("ad earned (late)");
                game_.ads().earned();
                break;
            case 1:
                trace(std::string("ad loaded ") + services::adKindName(kind));
                game_.ads().loaded(kind);
                break;
            default:
                trace(std::string("ad failed ") + services::adKindName(kind));
                game_.ads().failed(kind, "No fill.");
                break;
        }
        game_.frame();
    }

    void key() {
        const char* k = kKeys[below(std::size(kKeys))];
        trace(std::string("key ") + k);
        game_.pressKey(k);
        ++tally_.keys;
    }

    void wait(int frames) {
        trace("frames " + std::to_string(frames));
        game_.frames(frames);
        ++tally_.waits;
    }

    // A level change as the game makes them: store the level, reload the scene. Sometimes the same
    // level (a restart), sometimes any level, now and then past the last one.
    void reload() {
        const uint64_t kind = below(10);
        if (kind < 6) {
            // Small early levels half the time, so that levels end often.
            const int32_t level = kind == 5   ? prefkeys::kLevelCount
                                  : kind < 3 ? int32_t(below(12))
                                             : int32_t(below(prefkeys::kLevelCount));
            store_.write(prefkeys::kLevel, level);
            trace("pref level " + std::to_string(level));
        }
        trace("reload");
        game_.engine().loadScene(0);
        game_.frame();
        ++tally_.reloads;
        newScene();
    }

    void restart() {
        trace("restart-app");
        game_.launch();
        // A new network: whatever the old one owed is gone with it.
        rewardOwed_ = false;
        adBefore_ = AdScreen::FullScreen::None;
        game_.frame();
        ++tally_.restarts;
        newScene();
    }

    const MonkeyOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    std::mt19937_64 rng_;
    MemoryPreferenceStore store_;
    AutoplayHost game_;
    InvariantChecker checker_;
    MonkeyTally tally_;
    bool broken_ = false;
    bool focused_ = false;
    int scenesSeen_ = 0;
    bool endedBefore_ = false;
    uint64_t tenfoldGrants_ = 0, grantsSeen_ = 0;
    // The solver's plan: the moves left, the board the next one starts from, the last board it gave up on.
    std::vector<solver::Move> plan_;
    solver::Layout plannedFrom_, unsolved_;
    bool rewardOwed_ = false;
    AdScreen::FullScreen adBefore_ = AdScreen::FullScreen::None;
};

}  // namespace

int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err, MonkeyTally* tally) {
    Monkey monkey(options, out, err);
    const int status = monkey.run();
    if (tally) *tally = monkey.tally();
    return status;
}

}  // namespace bs::sim
