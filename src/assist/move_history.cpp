#include "assist/move_history.h"

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/tween.h"

namespace bs {

namespace {
// The key of every move tween: a new move of the ball replaces a running one, as in the game's moves.
constexpr const char* kMoveKey = "MoveBall";

bool holds(const Bucket& b, const Ball* ball) {
    for (const Ref<Ball>& r : b.balls)
        if (r.get() == ball) return true;
    return false;
}
}  // namespace

MoveHistory::MoveHistory() {
    defineOperation("Undo", [this] { Undo(); });
}

LevelManager* MoveHistory::board() const {
    const GameManager* g = gm.get();
    return g ? g->levelManager() : nullptr;
}

MoveHistory::Snapshot MoveHistory::take() const {
    Snapshot s;
    s.board = board();
    if (!s.board) return s;
    for (const Ref<Bucket>& ref : s.board->buckets) {
        const Bucket* b = ref.get();
        std::vector<Ball*> balls;
        if (b)
            for (const Ref<Ball>& ball : b->balls) balls.push_back(ball.get());
        s.balls.push_back(std::move(balls));
        s.done.push_back(b && b->isDone);
    }
    return s;
}

bool MoveHistory::unchanged() const {
    const LevelManager* board = this->board();
    if (board != last_.board) return false;
    if (!board) return true;
    if (board->buckets.size() != last_.balls.size()) return false;
    for (size_t i = 0; i < board->buckets.size(); ++i) {
        const Bucket* b = board->buckets[i].get();
        const std::vector<Ball*>& was = last_.balls[i];
        if ((b && b->isDone) != last_.done[i]) return false;
        const size_t count = b ? b->balls.size() : 0;
        if (count != was.size()) return false;
        for (size_t k = 0; k < count; ++k)
            if (b->balls[k].get() != was[k]) return false;
    }
    return true;
}

void MoveHistory::observe() {
    const GameManager* g = gm.get();
    // While a ball is held or in the air it belongs to no bucket: the board is read between moves.
    if (!g || flying_ || g->isPicked) return;
    // Most frames change nothing: compared in place, without building a new picture of the board.
    if (unchanged()) return;
    Snapshot now = take();
    if (now.board != last_.board) {
        // A new board (the scene's first frame with a level): the attempt starts here.
        steps_.clear();
        ++version_;
    } else if (now.balls != last_.balls) {
        record(now);
        ++version_;
    }
    last_ = std::move(now);
}

void MoveHistory::record(const Snapshot& now) {
    // One push: one bucket lost its top ball and another gained it; anything else is not a move
    // the history can take back, and the history starts again from this board.
    int32_t from = -1, to = -1, changed = 0;
    for (size_t i = 0; i < now.balls.size() && i < last_.balls.size(); ++i) {
        const auto& was = last_.balls[i];
        const auto& is = now.balls[i];
        if (was == is) continue;
        ++changed;
        if (is.size() + 1 == was.size() && std::equal(is.begin(), is.end(), was.begin())) from = int32_t(i);
        if (was.size() + 1 == is.size() && std::equal(was.begin(), was.end(), is.begin())) to = int32_t(i);
    }
    if (changed != 2 || from < 0 || to < 0 || last_.balls[size_t(from)].back() != now.balls[size_t(to)].back()) {
        steps_.clear();
        return;
    }
    steps_.push_back({from, to, now.balls[size_t(to)].back(), last_.done[size_t(from)], last_.done[size_t(to)]});
}

bool MoveHistory::Undo() {
    GameManager* g = gm.get();
    LevelManager* level = board();
    if (!g || !level || flying_ || g->levelEnded() || !g->isClickAvailable) return false;
    observe();  // a push that ended since the last update is on the path before it is taken back

    if (g->isPicked) {
        // A lifted ball goes back into the bucket it came from before any push is taken back.
        Ball* held = g->ball.get();
        if (!held) return false;
        for (size_t i = 0; i < level->buckets.size(); ++i) {
            Bucket* b = level->buckets[i].get();
            if (!b || b->bucket_id != held->bucket_id || holds(*b, held)) continue;
            const bool wasDone = i < last_.done.size() && last_.done[i];
            g->isClickAvailable = false;
            flying_ = true;
            drop(*held, *b, wasDone);
            return true;
        }
        return false;
    }

    if (steps_.empty()) return false;
    const Step step = steps_.back();
    Bucket* from = size_t(step.from) < level->buckets.size() ? level->buckets[size_t(step.from)].get() : nullptr;
    Bucket* to = size_t(step.to) < level->buckets.size() ? level->buckets[size_t(step.to)].get() : nullptr;
    Ball* ball = step.ball.get();
    if (!from || !to || !ball || to->GetLastBall() != ball || !from->isAwailableForPush() || !to->pick_point ||
        !from->pick_point || !from->curve_point)
        return false;
    steps_.pop_back();
    g->isClickAvailable = false;
    flying_ = true;
    lift(*ball, *to, *from, step.toDone, step.fromDone);
    return true;
}

void MoveHistory::lift(Ball& ball, Bucket& from, Bucket& into, bool fromDone, bool intoDone) {
    // The lift of an ordinary pick: 0.1 s, cubic ease-in, to the hover point of the bucket it leaves.
    const Ref<MoveHistory> self(this);
    const Ref<Ball> moving(&ball);
    const Ref<Bucket> source(&from), target(&into);
    engine()
        .tweens()
        .on(ball.object(), kMoveKey)
        .to(ball.object().position(), from.pick_point->position(), 0.1f, Easing::CubicIn)
        .progress([moving](const Tween& t) {
            if (Ball* b = moving.get()) b->object().setPosition(t.value());
        })
        .complete([self, moving, source, target, fromDone, intoDone](const Tween&) {
            MoveHistory* h = self.get();
            Ball* b = moving.get();
            Bucket* s = source.get();
            Bucket* d = target.get();
            if (!h || !b || !s || !d) return;
            s->ClearLastBall();
            // A bucket the undone push completed has shaken already: completing it again is quiet.
            if (s->isDone && !fromDone) s->completionPlayed = true;
            s->isDone = fromDone;
            // In the air the ball is in the controller's hand, as in an ordinary push.
            if (GameManager* g = h->gm.get()) {
                g->ball = b;
                g->isPicked = true;
            }
            h->drop(*b, *d, intoDone);
        })
        .start();
}

void MoveHistory::drop(Ball& ball, Bucket& into, bool intoDone) {
    // The push of an ordinary move: waypoint, hover point, slot, 0.05 + 0.1 + 0.03 s.
    const Vec3 landing = into.getPushTargetVector();
    const Vec3 curve = into.curve_point->position();
    const Vec3 hover = into.pick_point->position();
    const Ref<MoveHistory> self(this);
    const Ref<Ball> moving(&ball);
    const Ref<Bucket> target(&into);
    const auto follow = [moving](const Tween& t) {
        if (Ball* b = moving.get()) b->object().setPosition(t.value());
    };
    engine()
        .tweens()
        .on(ball.object(), kMoveKey)
        .to(ball.object().position(), curve, 0.05f, Easing::CubicOut)
        .progress(follow)
        .then(curve, hover, 0.1f, Easing::QuadInOut)
        .progress(follow)
        .then(hover, landing, 0.03f, Easing::QuadInOut)
        .progress(follow)
        .complete([self, moving, target, intoDone](const Tween&) {
            MoveHistory* h = self.get();
            Ball* b = moving.get();
            Bucket* d = target.get();
            if (!h) return;
            if (b && d) {
                d->Push(*b, false);
                d->isDone = intoDone;
            }
            if (GameManager* g = h->gm.get()) {
                g->isPicked = false;
                g->isClickAvailable = true;
            }
            h->flying_ = false;
            h->last_ = h->take();
            ++h->version_;
        })
        .start();
}

HintBoard MoveHistory::colours() const {
    HintBoard out;
    const LevelManager* level = board();
    const GameManager* g = gm.get();
    if (!level || !g) return out;
    const Ball* held = g->isPicked ? g->ball.get() : nullptr;
    for (const Ref<Bucket>& ref : level->buckets) {
        std::vector<int32_t> colours;
        const Bucket* b = ref.get();
        if (b) {
            for (const Ref<Ball>& ball : b->balls)
                if (ball) colours.push_back(ball->color);
            if (held && held->bucket_id == b->bucket_id && !holds(*b, held)) colours.push_back(held->color);
        }
        out.push_back(std::move(colours));
    }
    return out;
}

}  // namespace bs
