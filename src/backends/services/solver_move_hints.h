// The hint's search for every host: the solver run on a worker thread of its own (desktop), or at
// once in the caller's frame within a time budget (the single-threaded browser, headless runs, where
// the answer then comes with the next frame, the same frame on every machine for tests).
#pragma once

#include <memory>

#include "platform/move_hints.h"
#include "solver/solver.h"

namespace bs::services {

class TimerThread;

class SolverMoveHints final : public MoveHints {
public:
    enum class Where { WorkerThread, InFrame };
    explicit SolverMoveHints(Where where, solver::Limits limits = {});
    ~SolverMoveHints() override;

    void solve(HintBoard board, const GameThread& gameThread, std::function<void(const HintSolution&)> done) override;

    // The budget of an in-frame search in the browser: a board that needs more is left unanswered
    // rather than freezing the page.
    static solver::Limits inFrameBudget();

private:
    solver::Limits limits_;
    std::unique_ptr<TimerThread> worker_;  // null for in-frame searches
};

// The search itself, on whatever thread calls it.
HintSolution solveHint(const HintBoard& board, const solver::Limits& limits);

}  // namespace bs::services
