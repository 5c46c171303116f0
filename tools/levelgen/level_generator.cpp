#include "level_generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "canonical_layout.h"
#include "engine_scrambler.h"
#include "level_record_builder.h"

namespace bs::levelgen {

namespace {

// The board try `attempt` of `level` draws, when the generator may keep it: a shaken board with no
// complete bucket. Not solved yet.
std::optional<GeneratedLevel> drawLevel(const GeneratorOptions& options, int level, int attempt, Scrambler& scrambler) {
    LevelTry t = drawLevelTry(options.seed, level, attempt, scrambler);
    if (!t.scramble.ok()) return std::nullopt;
    GeneratedLevel g;
    g.level = level;
    g.attempt = attempt;
    g.shape = t.shape;
    g.record = buildLevelRecord(t.scramble.stacks, t.blank);
    g.layout = layoutOf(g.record);
    if (hasCompleteBucket(g.layout)) return std::nullopt;
    return g;
}

// Solves a drawn board; true when it has a proven shortest solution long enough to keep.
bool solveLevel(const GeneratorOptions& options, const LevelChoice& choice, GeneratedLevel& g) {
    solver::Limits limits;
    limits.state_budget = choice.stateBudget > 0 ? choice.stateBudget : options.stateBudget;
    limits.time_budget = std::chrono::hours(1);  // only the state budget may decide, for repeatable runs
    limits.sharp_bound = choice.sharpBound;
    g.solution = solver::solve(g.layout, limits);
    if (!g.solution.proven_optimal || int(g.solution.moves.size()) < options.minSolutionLength) return false;
    g.key = canonicalKey(g.layout);
    return true;
}

std::optional<GeneratedLevel> tryLevel(const GeneratorOptions& options, int level, int attempt, Scrambler& scrambler) {
    std::optional<GeneratedLevel> g = drawLevel(options, level, attempt, scrambler);
    if (!g || !solveLevel(options, choiceForLevel(level), *g)) return std::nullopt;
    return g;
}

// The longest proven solution among the tries of `level` from `firstAttempt` on, as its choice on
// the curve says: the best of the next `tries` tries, or the first acceptable one after them when
// none of those was. Ties go to the earlier try.
std::optional<GeneratedLevel> findLevel(const GeneratorOptions& options, int level, int firstAttempt,
                                        Scrambler& scrambler) {
    const LevelChoice choice = choiceForLevel(level);
    std::optional<GeneratedLevel> best;
    int window = 0;
    for (int attempt = firstAttempt; attempt < options.maxAttempts; ++attempt) {
        ++window;
        if (auto g = tryLevel(options, level, attempt, scrambler)) {
            if (int(g->solution.moves.size()) <= choice.maxMoves &&
                (!best || g->solution.moves.size() > best->solution.moves.size())) {
                best = std::move(g);
            }
        }
        if (best && window >= choice.tries) break;
    }
    return best;
}

// An aimed level (choice.goal set): the screened tries from `firstAttempt` on, solved in aimOrder
// of their lower bounds (ties to the earlier try), until one is proven to reach the goal or
// `tries` were solved; the longest proven one is kept, ties to the one solved first. When none
// proves, the tries after the screened ones are taken as for any level.
std::optional<GeneratedLevel> findAimedLevel(const GeneratorOptions& options, int level, int firstAttempt,
                                             Scrambler& scrambler) {
    const LevelChoice choice = choiceForLevel(level);
    struct Candidate {
        int order;
        GeneratedLevel level;
    };
    std::vector<Candidate> candidates;
    const int screenEnd = std::min(options.maxAttempts, firstAttempt + choice.screened);
    for (int attempt = firstAttempt; attempt < screenEnd; ++attempt) {
        if (auto g = drawLevel(options, level, attempt, scrambler)) {
            const int order = aimOrder(solver::lowerBound(g->layout), choice.goal);
            candidates.push_back({order, std::move(*g)});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    std::optional<GeneratedLevel> best;
    int solved = 0;
    for (Candidate& c : candidates) {
        if (solved++ >= choice.tries) break;
        if (!solveLevel(options, choice, c.level) || int(c.level.solution.moves.size()) > choice.maxMoves) continue;
        if (!best || c.level.solution.moves.size() > best->solution.moves.size()) best = std::move(c.level);
        if (int(best->solution.moves.size()) >= choice.goal) break;
    }
    if (best) return best;
    return findLevel(options, level, screenEnd, scrambler);
}

}  // namespace

LevelTry drawLevelTry(std::uint64_t seed, int level, int attempt, Scrambler& scrambler) {
    SeededIndexSource random(mixSeed(seed, std::uint64_t(level), std::uint64_t(attempt)));
    LevelTry t;
    t.shape = planLevel(level, attempt, random);
    // Spare buckets stand at the end of the board.
    t.blank.assign(std::size_t(t.shape.colours + t.shape.blanks), false);
    for (int b = 0; b < t.shape.blanks; ++b) t.blank[std::size_t(t.shape.colours + b)] = true;
    // The scrambler's draws come from the game's random source, seeded from this try's own draws.
    t.scramble = scrambler.scramble(t.blank, random.next(), t.shape.shakeMoves);
    return t;
}

void forEachParallel(const std::vector<int>& items, int threads,
                     const std::function<std::unique_ptr<Scrambler>()>& makeScrambler,
                     const std::function<void(int item, Scrambler&)>& fn,
                     const std::function<void(int done)>& progress) {
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    std::vector<std::thread> workers;
    const int count = std::max(1, std::min<int>(threads, int(items.size())));
    for (int w = 0; w < count; ++w) {
        workers.emplace_back([&] {
            // One scrambler per worker: an engine is never shared between threads.
            const std::unique_ptr<Scrambler> scrambler =
                makeScrambler ? makeScrambler() : std::make_unique<EngineScrambler>();
            for (std::size_t i; (i = next.fetch_add(1)) < items.size();) {
                fn(items[i], *scrambler);
                const std::lock_guard lock(mutex);
                ++done;
                changed.notify_one();
            }
        });
    }
    // Progress at most every 200 ms, and once more when the last item is done.
    int shown = -1;
    auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (std::unique_lock lock(mutex);;) {
        const bool all = done == int(items.size());
        const auto now = std::chrono::steady_clock::now();
        if (progress && done != shown && (all || now - lastShown >= std::chrono::milliseconds(200))) {
            progress(shown = done);
            lastShown = now;
        }
        if (all) break;
        changed.wait_for(lock, std::chrono::milliseconds(200));
    }
    for (std::thread& t : workers) t.join();
}

GenerationResult generateLevels(const GeneratorOptions& options) {
    GenerationResult result;
    const int threads = options.threads > 0 ? options.threads : std::max(1, int(std::thread::hardware_concurrency()));
    std::vector<std::optional<GeneratedLevel>> found(std::size_t(options.levels));
    std::vector<int> pending(std::size_t(options.levels));
    for (int i = 0; i < options.levels; ++i) pending[std::size_t(i)] = i;
    std::vector<int> nextAttempt(std::size_t(options.levels), 0);
    int settledBefore = 0;

    // Draw every pending level; then let each level whose layout an earlier level already has try
    // again from its next try, until all layouts differ. Earlier levels always win, so the outcome
    // does not depend on which thread finished first.
    while (!pending.empty()) {
        forEachParallel(
            pending, threads, options.makeScrambler,
            [&](int level, Scrambler& scrambler) {
                const int first = nextAttempt[std::size_t(level)];
                found[std::size_t(level)] = choiceForLevel(level).goal > 0 ? findAimedLevel(options, level, first, scrambler)
                                                                           : findLevel(options, level, first, scrambler);
            },
            [&](int done) {
                if (options.progress) options.progress(settledBefore + done, options.levels);
            });
        for (int level : pending) {
            if (!found[std::size_t(level)]) {
                result.error = "level " + std::to_string(level) + ": no acceptable board in " +
                               std::to_string(options.maxAttempts) + " tries";
                return result;
            }
        }
        std::map<std::string, int> owner;
        std::vector<int> clashes;
        for (int level = 0; level < options.levels; ++level) {
            const GeneratedLevel& g = *found[std::size_t(level)];
            if (!owner.emplace(g.key, level).second) {
                clashes.push_back(level);
                nextAttempt[std::size_t(level)] = g.attempt + 1;
            }
        }
        settledBefore = options.levels - int(clashes.size());
        pending = std::move(clashes);
    }
    for (auto& g : found) result.levels.push_back(std::move(*g));
    return result;
}

}  // namespace bs::levelgen
