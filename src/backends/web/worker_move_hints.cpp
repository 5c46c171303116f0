/*
 * Passes hint searches to a Web Worker and takes them back into the frame when it fails. solve()
 * queues a request, send() flattens its board and posts it, and the worker's messages return
 * through the exported functions to workerReady, workerAnswered and workerFailed. `state_` decides
 * the path: until Ready requests only wait, and InFrame is final. Without a call to start()
 * nothing leaves the queue.
 */
#include "backends/web/worker_move_hints.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/services/solver_move_hints.h"
#include "platform/log.h"

namespace bs::web {

namespace {

// Why the worker is not used; the page's one log line names it.
enum FailReason : int { kLoadFailed = 2, kProgramStopped = 3 };

// The worker's script is named by the page (window.ballsortHintsWorker, filled in by
// web/build_site.mjs); without it, or without Worker, there is no worker. Its messages come back
// through the exported functions below, never inside a frame's step.
EM_JS(int, bsHintWorkerStart, (void* owner), {
    var url = typeof window.ballsortHintsWorker === "string" ? window.ballsortHintsWorker : "";
    if (typeof Worker !== "function" || !/^[A-Za-z0-9_.-]+[.]js$/.test(url)) return 0;
    var worker;
    try {
        // The constructor itself can throw; returning 0 lets start() take the same fallback as a
        // browser without Worker.
        worker = new Worker(url);
    } catch (e) {
        return 0;
    }
    var fail = function(reason) {
        // A worker that was stopped or has already failed is no longer the current one. Its late
        // events end here, so a failure is reported once and `owner` is not called after its
        // destructor.
        if (Module.ballsortHintWorker !== worker) return;
        Module.ballsortHintWorker = null;
        worker.terminate();
        _ballsort_hints_failed(owner, reason);
    };
    worker.onmessage = function(event) {
        if (Module.ballsortHintWorker !== worker) return;
        var m = event.data;
        if (m.ready) {
            _ballsort_hints_ready(owner);
            return;
        }
        // The script cannot see the C++ enum: 3 here and 2 in onerror must stay equal to
        // kProgramStopped and kLoadFailed.
        if (m.failed !== undefined) {
            fail(3);
            return;
        }
        window.ballsortHintsAnswered = (window.ballsortHintsAnswered || 0) + 1;
        var n = m.moves.length;
        // Moves arrive as a flat list of pairs: four numbers take 16 bytes and count as two moves.
        // An empty list still allocates one slot, so the pointer is real. HEAP32 is read after
        // _malloc, which may have replaced it by growing the memory.
        var at = _malloc(Math.max(1, n) * 4);
        HEAP32.set(m.moves, at >> 2);
        _ballsort_hints_answer(owner, m.id, m.proven ? 1 : 0, at, n >> 1);
        // The buffer is gone after the call, so workerAnswered has to copy what it keeps.
        _free(at);
    };
    worker.onerror = function(event) {
        event.preventDefault();
        fail(2);
    };
    Module.ballsortHintWorker = worker;
    return 1;
});

// slice() copies just the board's cells. The caller's vector may then die at once, and the message
// does not carry the program's whole memory, as a view into it would.
EM_JS(void, bsHintWorkerSend, (int id, const int32_t* cells, int length, int timeMs, int states), {
    var worker = Module.ballsortHintWorker;
    if (worker)
        worker.postMessage({id : id, board : HEAP32.slice(cells >> 2, (cells >> 2) + length), timeMs : timeMs, states : states});
});

EM_JS(void, bsHintWorkerStop, (), {
    var worker = Module.ballsortHintWorker;
    Module.ballsortHintWorker = null;
    if (worker) worker.terminate();
});

// For the tests: "starting", "worker" or "in-frame" (and window.ballsortHintsAnswered counts the
// worker's answers).
EM_JS(void, bsHintsState, (const char* state), { window.ballsortHintsState = UTF8ToString(state); });

// Layout: the number of buckets, then each bucket's length and contents. {{1, 2}, {}} becomes 2,
// 2, 1, 2, 0.
std::vector<int32_t> cellsOf(const HintBoard& board) {
    std::vector<int32_t> cells{int32_t(board.size())};
    for (const std::vector<int32_t>& bucket : board) {
        cells.push_back(int32_t(bucket.size()));
        cells.insert(cells.end(), bucket.begin(), bucket.end());
    }
    return cells;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ballsort_hints_ready(WorkerMoveHints* hints) { hints->workerReady(); }
extern "C" EMSCRIPTEN_KEEPALIVE void ballsort_hints_answer(WorkerMoveHints* hints, int32_t id, int32_t proven,
                                                           const int32_t* pairs, int32_t moveCount) {
    hints->workerAnswered(id, proven != 0, pairs, moveCount);
}
extern "C" EMSCRIPTEN_KEEPALIVE void ballsort_hints_failed(WorkerMoveHints* hints, int32_t reason) {
    const char* why = reason == kLoadFailed ? "its files could not be loaded" : "its program stopped";
    hints->workerFailed(why);
}

WorkerMoveHints::WorkerMoveHints(solver::Limits workerLimits, solver::Limits inFrameLimits)
    : workerLimits_(workerLimits),
      inFrame_(std::make_unique<services::SolverMoveHints>(services::SolverMoveHints::Where::InFrame, inFrameLimits)) {}

// Only these two states have a live worker; stopping it keeps its messages from reaching a
// destroyed object.
WorkerMoveHints::~WorkerMoveHints() {
    if (state_ == State::Starting || state_ == State::Ready) bsHintWorkerStop();
}

void WorkerMoveHints::start() {
    if (state_ != State::NotStarted) return;
    if (!bsHintWorkerStart(this)) {
        workerFailed("this browser cannot start it");
        return;
    }
    // Setting this after the start is early enough: worker messages are delivered by the event
    // loop, not inside the call above.
    state_ = State::Starting;
    bsHintsState("starting");
}

void WorkerMoveHints::solve(HintBoard board, const GameThread& gameThread, std::function<void(const HintSolution&)> done) {
    Request r{nextId_++, std::move(board), gameThread, std::move(done), false};
    if (state_ == State::InFrame) {
        searchInFrame(std::move(r));
        return;
    }
    waiting_.push_back(std::move(r));
    // `r` has been moved from, so the queued copy is sent; that one also keeps the `sent` mark.
    if (state_ == State::Ready) send(waiting_.back());
}

void WorkerMoveHints::send(Request& r) {
    const std::vector<int32_t> cells = cellsOf(r.board);
    // The bare count travels as timeMs, so the budget must be held in milliseconds.
    const auto ms = workerLimits_.time_budget.count();
    bsHintWorkerSend(r.id, cells.data(), int(cells.size()), int(ms), int(workerLimits_.state_budget));
    r.sent = true;
}

void WorkerMoveHints::workerReady() {
    if (state_ != State::Starting) return;
    state_ = State::Ready;
    bsHintsState("worker");
    // Sends what gathered before the worker was ready, oldest first, the order workerAnswered
    // relies on.
    for (Request& r : waiting_)
        if (!r.sent) send(r);
}

void WorkerMoveHints::workerAnswered(int32_t id, bool proven, const int32_t* pairs, int32_t moveCount) {
    // The worker answers one request at a time, in the order sent.
    if (state_ != State::Ready || waiting_.empty() || waiting_.front().id != id) return;
    // Moved out first, since pop_front destroys the element.
    Request r = std::move(waiting_.front());
    waiting_.pop_front();
    HintSolution answer;
    answer.proven = proven;
    // An unproven answer is delivered with no moves, whatever the pairs hold.
    for (int32_t i = 0; proven && i < moveCount; ++i) answer.moves.push_back({pairs[2 * i], pairs[2 * i + 1]});
    // Only the game thread touches the game: the answer comes with its next frame.
    r.gameThread.post([answer = std::move(answer), done = std::move(r.done)] { done(answer); });
}

void WorkerMoveHints::workerFailed(const char* why) {
    if (state_ == State::InFrame) return;
    // Set before the queue is drained, so a solve() made from here on searches directly and does
    // not queue.
    state_ = State::InFrame;
    bsHintsState("in-frame");
    log().info(std::string("The hint worker is not available (") + why + "): hints are searched in the frame");
    // Whatever was waiting for the worker is searched now, in the order asked.
    std::deque<Request> waiting;
    // Requests already sent are here too and are searched again from the start. The swap leaves
    // `waiting_` empty while the loop runs.
    waiting.swap(waiting_);
    for (Request& r : waiting) searchInFrame(std::move(r));
}

void WorkerMoveHints::searchInFrame(Request r) {
    inFrame_->solve(std::move(r.board), r.gameThread, std::move(r.done));
}

}  // namespace bs::web
