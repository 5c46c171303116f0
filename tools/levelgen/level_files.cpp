/*
 * Stores a full set of generated levels as JSON containers with two CSV reports, and checks such a
 * folder by reading it back through the game's loader. One numbering ties everything together: a
 * level is its zero-based container index times kRecordsPerContainer plus its record index, and
 * levelName turns that back into a file and record for messages. checkWrittenFiles compares the
 * folder with the levels still in memory, so it runs after writeLevelFiles; verifyLevelFiles needs
 * the folder alone and solves each board afresh. Failures travel as text, and the first one ends
 * the work.
 */
#include "level_files.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "backends/common/folder_assets.h"
#include "board/level_loader.h"
#include "container_writer.h"
#include "content/bucket_layout.h"
#include "level_record_builder.h"

namespace bs::levelgen {

namespace {

// Binary mode keeps each newline a single byte on every platform, so the same levels give the same
// file bytes.
std::string writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a write that fails only at that point, such as on
    // a full disk, is caught by the test below.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

SlotLayout gameSlots() {
    SlotLayout slots;
    for (int entry = 0; entry < 4; ++entry) slots.points[std::size_t(entry)] = content::slotPoint(entry);
    return slots;
}

// Solving for a check: a solution is what counts, a proof is reported when it comes cheaply.
solver::Limits verifyLimits() {
    solver::Limits limits;
    limits.state_budget = 1'000'000;
    limits.time_budget = std::chrono::seconds(20);
    return limits;
}

// Container `container` (1-based) of `dir`, through the game's loader.
LevelFileResult readContainer(const std::filesystem::path& dir, int container) {
    const FolderAssets folder(dir);
    const std::string name = levelContainerFileName(container);
    std::string why;
    const std::optional<std::string> bytes = folder.read(name, why);
    // A failed read becomes a LevelFileResult too, so callers have one ok() test for missing files
    // and bad content alike.
    return bytes ? parseLevelContainer(*bytes, folder.locate(name), gameSlots())
                 : unreadableLevelContainer(folder.locate(name), why);
}

}  // namespace

// Containers count from 1 and records from 0: with 150 records each, level 299 is in container 299
// / 150 + 1 = 2 as record 299 % 150 = 149.
std::string levelName(int level) {
    const int per = kRecordsPerContainer;
    return "level " + std::to_string(level) + " (" + levelContainerFileName(level / per + 1) + ", record " +
           std::to_string(level % per) + ")";
}

std::string reportCsv(const std::vector<GeneratedLevel>& levels) {
    std::ostringstream out;
    out << "level,container,record,colours,buckets,blanks,shake_moves,solution_length,proven_shortest,lower_bound,"
           "states_explored,tries\n";
    for (const GeneratedLevel& g : levels) {
        // The columns must stay in the order of the header line above. Attempts count from 0, so a
        // level kept on attempt 0 reports 1 try.
        out << g.level << ',' << levelContainerFileName(g.level / kRecordsPerContainer + 1) << ','
            << g.level % kRecordsPerContainer << ',' << g.shape.colours << ','
            << g.shape.colours + g.shape.blanks << ',' << g.shape.blanks << ',' << g.shape.shakeMoves << ','
            << g.solution.moves.size() << ',' << (g.solution.proven_optimal ? "yes" : "no") << ','
            << g.solution.lower_bound << ',' << g.solution.states_explored << ',' << g.attempt + 1 << '\n';
    }
    return out.str();
}

std::string solveTimesCsv(const std::vector<GeneratedLevel>& levels) {
    std::ostringstream out;
    out << "level,solve_ms\n";
    for (const GeneratedLevel& g : levels) {
        char ms[32];
        // Seconds become milliseconds with three decimals: 0.0125 s is written as 12.500.
        std::snprintf(ms, sizeof ms, "%.3f", g.solution.elapsed.count() * 1000.0);
        out << g.level << ',' << ms << '\n';
    }
    return out.str();
}

std::string writeLevelFiles(const std::filesystem::path& dir, const std::vector<GeneratedLevel>& levels) {
    // The loops below index `levels` without a bounds check, so a wrong count is refused before
    // the folder is created or a file replaced.
    if (levels.size() != std::size_t(kContainers * kRecordsPerContainer)) {
        return std::to_string(levels.size()) + " levels, the containers hold " +
               std::to_string(kContainers * kRecordsPerContainer);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    for (int c = 0; c < kContainers; ++c) {
        std::vector<LevelItem> records;
        for (int r = 0; r < kRecordsPerContainer; ++r) records.push_back(levels[std::size_t(c * kRecordsPerContainer + r)].record);
        // The first failure returns at once and leaves the files written so far in place.
        if (auto error = writeText(dir / levelContainerFileName(c + 1), containerJson(records)); !error.empty()) return error;
    }
    if (auto error = writeText(dir / kReportFileName, reportCsv(levels)); !error.empty()) return error;
    return writeText(dir / kSolveTimesFileName, solveTimesCsv(levels));
}

// Expects the full, level-ordered vector that writeLevelFiles accepts, since it is indexed by the
// same formula. Layouts are compared before the replay, so a changed board is reported as such and
// not as a broken solution.
std::string checkWrittenFiles(const std::filesystem::path& dir, const std::vector<GeneratedLevel>& levels) {
    for (int c = 0; c < kContainers; ++c) {
        const LevelFileResult file = readContainer(dir, c + 1);
        if (!file.ok()) return file.firstError();
        for (int r = 0; r < kRecordsPerContainer; ++r) {
            const GeneratedLevel& g = levels[std::size_t(c * kRecordsPerContainer + r)];
            const solver::Layout read = layoutOf(file.items[std::size_t(r)]);
            if (read != g.layout) return levelName(g.level) + ": reads back different from what was generated";
            if (!solver::replayFinishes(read, g.solution.moves)) {
                return levelName(g.level) + ": its solution does not finish the level";
            }
        }
    }
    return {};
}

// Works in three passes: load and check all boards, solve them on worker threads, then judge the
// solutions in level order. A bad file or board therefore ends the run before any solving starts.
VerifyResult verifyLevelFiles(const std::filesystem::path& dir, int threads,
                              const std::function<void(int done, int total)>& progress) {
    VerifyResult result;
    for (int c = 1; c <= kContainers; ++c) {
        const LevelFileResult file = readContainer(dir, c);
        if (!file.ok()) {
            result.error = file.firstError();
            return result;
        }
        for (const LevelItem& item : file.items) {
            VerifiedLevel v;
            // The count before the push is the level number, which holds because containers are
            // read in ascending order and their records in file order.
            v.level = int(result.levels.size());
            v.layout = layoutOf(item);
            result.levels.push_back(std::move(v));
        }
    }
    for (const VerifiedLevel& v : result.levels) {
        if (auto error = solver::layoutError(v.layout)) {
            result.error = levelName(v.level) + ": " + *error;
            return result;
        }
        for (std::size_t b = 0; b < v.layout.size(); ++b) {
            if (solver::isBucketDone(v.layout[b])) {
                result.error = levelName(v.level) + ": Bucket_" + std::to_string(b) +
                               " is already complete at the start";
                return result;
            }
        }
    }

    // `next` hands each index to exactly one worker, so no two threads write the same solution and
    // no lock is needed. The vector must not grow from here on, as the workers hold references
    // into it.
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    const solver::Limits limits = verifyLimits();
    for (int w = 0; w < std::max(1, threads); ++w) {
        workers.emplace_back([&] {
            // Each worker takes one index past the end before it stops, which the size test turns
            // into a normal exit.
            for (std::size_t i; (i = next.fetch_add(1)) < result.levels.size();) {
                result.levels[i].solution = solver::solve(result.levels[i].layout, limits);
                ++done;
            }
        });
    }
    const int total = int(result.levels.size());
    // Polling keeps the progress callback on the calling thread; the workers only raise `done`.
    while (done.load() < total) {
        if (progress) progress(done.load(), total);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : workers) t.join();
    if (progress) progress(total, total);

    for (const VerifiedLevel& v : result.levels) {
        const solver::Result& s = v.solution;
        // Replaying guards against a solver result that does not really finish the board. A
        // solution not proven shortest still passes. Walking the levels in order makes the
        // reported failure the lowest one, whichever thread finished first.
        if (s.solved && solver::replayFinishes(v.layout, s.moves)) continue;
        result.error = levelName(v.level) + ": " +
                       (s.proven_unsolvable ? std::string("cannot be solved")
                                            : "no solution found within " + std::to_string(limits.state_budget) +
                                                  " states");
        return result;
    }
    return result;
}

}  // namespace bs::levelgen
