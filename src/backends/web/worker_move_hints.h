// The browser's hint search off the page's thread: the solver runs in a dedicated Web Worker (a
// second, small program: hint_worker/), so a hard board's proof never holds up a frame. Requests
// wait until the worker has started (it is loaded after the game's first frame, so the first
// visit's start is not slowed), go to it in the order made, and its answers reach the game on the
// next frame of the page's main loop. Where the worker cannot run (no Worker in this browser, its
// files could not be fetched, its program stopped), the search runs in the frame that asks, as
// before, within that search's budget; the page's log says so once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/move_hints.h"
#include "solver/solver.h"

namespace bs::services {
class SolverMoveHints;
}

namespace bs::web {

class WorkerMoveHints final : public MoveHints {
public:
    // `workerLimits` bound the worker's search (it blocks no frame: as generous as the desktop's);
    // `inFrameLimits` the search in the frame when there is no worker.
    WorkerMoveHints(solver::Limits workerLimits, solver::Limits inFrameLimits);
    ~WorkerMoveHints() override;

    void solve(HintBoard board, const GameThread& gameThread, std::function<void(const HintSolution&)> done) override;

    // Loads the worker; requests made before then wait for it. Once only.
    void start();

    // From the page's worker messages (outside any frame).
    void workerReady();
    void workerAnswered(int32_t id, bool proven, const int32_t* pairs, int32_t moveCount);
    void workerFailed(const char* why);

    enum class State { NotStarted, Starting, Ready, InFrame };
    State state() const { return state_; }

private:
    struct Request {
        int32_t id = 0;
        HintBoard board;
        GameThread gameThread;
        std::function<void(const HintSolution&)> done;
        bool sent = false;
    };
    void send(Request& r);
    void searchInFrame(Request r);

    solver::Limits workerLimits_;
    std::unique_ptr<services::SolverMoveHints> inFrame_;
    State state_ = State::NotStarted;
    int32_t nextId_ = 1;
    std::deque<Request> waiting_;  // made and not yet answered, oldest first
};

}  // namespace bs::web
