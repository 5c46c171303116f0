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
          game_({options.levelsDir, options.seed}, store_) {
        game_.afterFrame = [this] { checkFrame(); };
    }

    int run() {
        game_.launch();
        while (!broken_ && game_.framesRun() < options_.frames) event();
        tally_.frames = game_.framesRun();
        tally_.failures = broken_ ? 1 : 0;
        char line[320];
        std::snprintf(line, sizeof line,
                      "monkey: seed %llu: %llu events, %llu frames, %llu tube taps, %llu screen taps, %llu button "
                      "presses, %llu keys, %llu waits, %llu scene reloads, %llu restarts, %llu level ends, %llu failures",
                      (unsigned long long)options_.seed, (unsigned long long)tally_.events,
                      (unsigned long long)tally_.frames, (unsigned long long)tally_.bucketTaps,
                      (unsigned long long)tally_.screenTaps, (unsigned long long)tally_.buttonPresses,
                      (unsigned long long)tally_.keys, (unsigned long long)tally_.waits,
                      (unsigned long long)tally_.reloads, (unsigned long long)tally_.restarts,
                      (unsigned long long)tally_.levelEnds, (unsigned long long)tally_.failures);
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
        const std::string problem = checker_.check(game_.engine(), store_);
        if (problem.empty()) return;
        broken_ = true;
        const uint64_t frame = game_.framesRun();
        err_ << "monkey: invariant broken at frame " << frame << " (seed " << options_.seed << ", event "
             << tally_.events << "): " << problem << "\n  replay: ballsort-sim --monkey " << options_.seed
             << " --frames " << frame << (options_.levelsDir.empty() ? "" : " --levels " + options_.levelsDir)
             << " --trace" << std::endl;
    }

    void event() {
        ++tally_.events;
        if (game_.engine().sceneLoads() != scenesSeen_) newScene();
        const uint64_t roll = below(1000);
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
        // A state budget, not a time budget, keeps the answer the same on every machine.
        solver::Limits limits;
        limits.time_budget = std::chrono::milliseconds(60000);
        limits.state_budget = 20000;
        const solver::Result r = solver::solve(layout, limits);
        if (!r.solved || r.moves.empty()) return tapTube();
        Bucket* from = lm->buckets[size_t(r.moves[0].from)].get();
        Bucket* to = lm->buckets[size_t(r.moves[0].to)].get();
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
};

}  // namespace

int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err, MonkeyTally* tally) {
    Monkey monkey(options, out, err);
    const int status = monkey.run();
    if (tally) *tally = monkey.tally();
    return status;
}

}  // namespace bs::sim
