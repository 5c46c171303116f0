/*
 * Translates a board into the solver's layout, asks for a proven shortest solution and translates
 * the moves back. The same job runs on an owned timer thread or directly inside solve, and in both
 * cases the answer reaches the caller through the game thread's post.
 */
#include "backends/services/solver_move_hints.h"

#include "backends/services/timer_thread.h"
#include "solver/solver_hint.h"

namespace bs::services {

HintSolution solveHint(const HintBoard& board, const solver::Limits& limits) {
    solver::Layout layout;
    layout.reserve(board.size());
    for (const std::vector<int32_t>& bucket : board) layout.emplace_back(bucket.begin(), bucket.end());
    HintSolution out;
    const auto moves = solver::provenShortestSolution(layout, limits);
    // No proven solution within the limits: the result goes back without moves and without the
    // proven mark.
    if (!moves) return out;
    out.proven = true;
    for (const solver::Move& m : *moves) out.moves.push_back({m.from, m.to});
    return out;
}

SolverMoveHints::SolverMoveHints(Where where, solver::Limits limits) : limits_(limits) {
    if (where == Where::WorkerThread) worker_ = std::make_unique<TimerThread>();
}

SolverMoveHints::~SolverMoveHints() {
    // Waits for the search in progress, and a search already queued and due still runs before the
    // thread ends.
    if (worker_) worker_->stop();
}

solver::Limits SolverMoveHints::inFrameBudget() {
    solver::Limits limits;
    limits.time_budget = std::chrono::milliseconds(90);
    return limits;
}

void SolverMoveHints::solve(HintBoard board, const GameThread& gameThread, std::function<void(const HintSolution&)> done) {
    // Copied so that the job carries its own limits and does not read this object from the worker.
    const solver::Limits limits = limits_;
    auto job = [board = std::move(board), gameThread, done = std::move(done), limits]() mutable {
        HintSolution answer = solveHint(board, limits);
        // Only the game thread touches the game: the answer is handed over, never applied here.
        gameThread.post([answer = std::move(answer), done = std::move(done)] { done(answer); });
    };
    if (worker_)
        worker_->after(0, std::move(job));
    else
        job();
}

}  // namespace bs::services
