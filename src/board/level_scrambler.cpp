// The level scrambler and auto-closer: a solved board with new colours, random legal moves on it,
// and a closing pass that empties the blank buckets again. An authoring tool; nothing in play
// calls it. Every operation checks the board first and refuses, with one error line and the board
// untouched, where the procedure could not finish: the draws would then find no candidate.
#include <algorithm>
#include <string>

#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bs {

namespace {

constexpr int kColorCount = 12;
// A draw that keeps missing an acceptable candidate this often is settled by a scan. With any
// candidate acceptable the chance of getting here is far below one in 10^30; it only bounds the loop.
constexpr int kMaxDraws = 1000;

// One pass of the insertion sort whose comparison ignores its entries and returns 1 - 2r.
void shufflePass(std::vector<int32_t>& order, Random& random) {
    for (size_t p = 1; p < order.size(); ++p) {
        const int32_t t = order[p];
        int q = int(p) - 1;
        // Only a draw of 0 stops the walk, as 1 - 0 is positive; a draw of 3 gives -5 and shifts
        // the entry right. With {0, 1, 2} and p = 1, one such draw makes {0, 0, 2} and q = -1.
        while (q >= 0 && 1 - 2 * random.range(0, 10) < 0) {
            order[size_t(q) + 1] = order[size_t(q)];
            --q;
        }
        // q may be -1 here, which puts t at the front: the example above ends as {1, 0, 2}.
        order[size_t(q + 1)] = t;
    }
}

// Draws from `list` until an entry is neither `never` nor, on the first two tries, `avoid`.
Bucket* drawBucket(Random& random, const std::vector<Ref<Bucket>>& list, const Bucket* never, const Bucket* avoid) {
    const auto acceptable = [&](const Bucket* b) { return b && b != never; };
    // Looked up before drawing, so a list of nothing but null or barred entries returns null at
    // once instead of using up every draw.
    const auto firstAcceptable = std::find_if(list.begin(), list.end(), [&](const Ref<Bucket>& r) { return acceptable(r.get()); });
    if (firstAcceptable == list.end()) return nullptr;
    for (int tries = 1; tries <= kMaxDraws; ++tries) {
        Bucket* candidate = list[size_t(random.range(0, int32_t(list.size())))].get();
        // `avoid` is a preference only. From the third try on it is accepted, so a list where it
        // is the sole acceptable entry still yields a bucket.
        if (!acceptable(candidate) || (tries <= 2 && candidate == avoid)) continue;
        return candidate;
    }
    return firstAcceptable->get();
}

std::string orderLine(const std::vector<int32_t>& order) {
    std::string line;
    for (int32_t c : order) line += std::to_string(c) + " ";
    return line;
}

}  // namespace

// The operations below dereference buckets, points and ball holders without further checks, so
// this has to pass before they touch the board.
bool LevelManager::checkSlotPoints(const char* operation) const {
    for (const Ref<Bucket>& ref : buckets) {
        const Bucket* b = ref.get();
        if (!b) {
            log().error(std::string(operation) + " refused: a bucket of the level is gone");
            return false;
        }
        const bool pointsOk = b->points.size() == 4 &&
                              std::all_of(b->points.begin(), b->points.end(), [](const auto& p) { return bool(p); });
        if (!pointsOk || !b->ball_container) {
            log().error(std::string(operation) + " refused: bucket " + b->n() +
                        " lacks its four slot points or its ball holder");
            return false;
        }
        // CloseLevel computes 4 - balls.size() in an unsigned type, which would wrap to a huge
        // room count for a fifth ball.
        if (b->balls.size() > 4) {
            log().error(std::string(operation) + " refused: bucket " + b->n() + " holds more than four balls");
            return false;
        }
    }
    return true;
}

void LevelManager::ReCreateLevel() {
    if (!checkSlotPoints("ReCreateLevel")) return;
    // Each non-blank bucket takes one colour of its own from the shuffled row, so a thirteenth
    // would read past its end.
    const auto nonBlank = std::count_if(buckets.begin(), buckets.end(), [](const Ref<Bucket>& b) { return !b->isBlank; });
    if (nonBlank > kColorCount) {
        log().error("ReCreateLevel refused: " + std::to_string(nonBlank) + " buckets are not blank, but there are only " +
                    std::to_string(kColorCount) + " colours");
        return;
    }
    Scene& scene = object().scene();
    // Checked before the buckets are reset, while a refusal can still leave the board as it was.
    if (!scene.hasTemplate("Ball")) {
        log().error("ReCreateLevel refused: there is no \"Ball\" template");
        return;
    }

    log().info("Re create level");
    std::vector<int32_t> order;
    for (int32_t c = 0; c < kColorCount; ++c) order.push_back(c);
    shufflePass(order, engine().random());
    shufflePass(order, engine().random());
    log().info(orderLine(order));

    // The blank flags are copied before Reset, so the refill does not depend on what Reset leaves
    // in isBlank.
    std::vector<bool> wasBlank;
    for (const Ref<Bucket>& b : buckets) wasBlank.push_back(b->isBlank);
    for (const Ref<Bucket>& b : buckets) b->Reset();

    size_t cursor = 0;
    for (size_t i = 0; i < buckets.size(); ++i) {
        Bucket& bucket = *buckets[i];
        // A blank bucket uses up no colour, so cursor can lag behind i: with only bucket 1 blank,
        // bucket 2 takes order[1].
        if (wasBlank[i]) {
            bucket.isBlank = true;
            bucket.isEmpty = true;
            continue;
        }
        const int32_t c = order[cursor++];
        std::vector<Ref<Ball>> made;
        for (int k = 0; k < 4; ++k) {
            SceneObject* o = scene.instantiate("Ball");
            Ball* ball = o ? o->getComponent<Ball>() : nullptr;
            if (!ball) {
                log().error("ReCreateLevel: the \"Ball\" template makes no ball");
                if (o) scene.destroy(o);
                continue;
            }
            ball->setColor(c);
            made.push_back(ball);
            // The parent is set before the local position, because that position is relative to
            // the bucket's ball holder.
            o->setParent(bucket.ball_container.get(), true);
            o->setName("Ball_" + std::to_string(k));
            o->setLocalPosition(bucket.points[size_t(k)]->localPosition());
            ball->bucket_id = bucket.bucket_id;
            ball->bucket = &bucket.object();
            ball->gm = bucket.gm;
            ball->color = c;
            log().info("color:" + std::to_string(c));
        }
        // Balls were made from points[0] to points[3], but the list runs from the bottom up and
        // the bottom slot is points[3]. After the reversal Ball_3 is balls[0] and Ball_0 is
        // balls[3].
        std::reverse(made.begin(), made.end());
        bucket.balls = std::move(made);
        bucket.isBlank = false;
        bucket.isEmpty = false;
    }
}

bool LevelManager::checkShakePreconditions() const {
    if (!checkSlotPoints("ShakeLevel")) return false;
    size_t blank = 0, nonBlank = 0, balls = 0;
    for (const Ref<Bucket>& b : buckets) {
        (b->isBlank ? blank : nonBlank) += 1;
        balls += b->balls.size();
    }
    if (blank == 0) {
        log().error("ShakeLevel refused: the board has no blank bucket to move balls into");
        return false;
    }
    // With one blank and one other bucket, the second move could only pick from the same bucket as
    // the first, since GetBucketForPick bars the last target.
    if (nonBlank < 2) {
        log().error("ShakeLevel refused: it needs at least two buckets that are not blank, the board has " +
                    std::to_string(nonBlank));
        return false;
    }
    // CloseLevel must fit every ball into the non-blank buckets at the end: three of them hold 12,
    // so a thirteenth ball is refused before any move.
    if (balls > 4 * nonBlank) {
        log().error("ShakeLevel refused: " + std::to_string(balls) + " balls do not fit back into the " +
                    std::to_string(nonBlank) + " buckets that are not blank");
        return false;
    }
    return true;
}

void LevelManager::fillPickAndPushCandidates() {
    buckets_for_push.clear();
    buckets_for_pick.clear();
    for (const Ref<Bucket>& b : buckets) {
        if (b->isAvailableForPick()) buckets_for_pick.push_back(b);
        if (b->isAvailableForPush()) buckets_for_push.push_back(b);
    }
}

void LevelManager::ShakeLevel(int32_t i) {
    // With i below 1 no move is made, so the shake conditions are skipped and CloseLevel runs with
    // its own checks.
    if (i >= 1 && !checkShakePreconditions()) return;
    for (int32_t move = 0; move < i; ++move) {
        // Rebuilt for each move, because the previous one may have emptied its source or filled
        // its target.
        fillPickAndPushCandidates();
        log().info("For push : " + std::to_string(buckets_for_push.size()) +
                   "  For pick : " + std::to_string(buckets_for_pick.size()));
        // The source must be stored before the target is drawn: GetBucketForPush reads last_picked
        // to keep the ball from going back into the same bucket.
        last_picked = GetBucketForPick();
        if (!last_picked) {
            log().error("ShakeLevel stopped at move " + std::to_string(move) + ": no bucket may give a ball");
            return;
        }
        last_pushed = GetBucketForPush();
        if (!last_pushed) {
            log().error("ShakeLevel stopped at move " + std::to_string(move) + ": no bucket may take a ball");
            return;
        }
        log().info("pick" + last_picked->n() + " push:" + last_pushed->n());
        BallPickAndPush();
    }
    CloseLevel();
}

// Barring last_pushed means a move never takes back the ball the previous one placed. The previous
// source is merely avoided on the first two tries.
Bucket* LevelManager::GetBucketForPick() { return drawBucket(engine().random(), buckets_for_pick, last_pushed.get(), last_picked.get()); }

// By now last_picked is the source of the current move, while last_pushed is still the target of
// the previous one.
Bucket* LevelManager::GetBucketForPush() { return drawBucket(engine().random(), buckets_for_push, last_picked.get(), last_pushed.get()); }

void LevelManager::BallPickAndPush() {
    Bucket* source = last_picked.get();
    Bucket* target = last_pushed.get();
    if (!source || !target || source == target) {
        log().error("BallPickAndPush refused: it needs two different buckets to move between");
        return;
    }
    // Both indexes are read before anything changes: k is the ball's place in the source, s the
    // slot it will take in the target. Push alters the target, so s could not be worked out
    // afterwards.
    const int32_t k = source->GetLastBallIndex();
    const int32_t s = target->GetEmptySlotLogic();
    if (k < 0 || s < 0 || size_t(s) >= target->points.size() || !target->points[size_t(s)] || !source->balls[size_t(k)]) {
        log().error("BallPickAndPush refused: " + source->n() + " has no ball or " + target->n() + " has no room");
        return;
    }
    Ball& ball = *source->balls[size_t(k)];
    target->Push(ball, false);
    target->isEmpty = false;
    // Index 0 means the ball being moved is the only one left in the source.
    if (k == 0) source->isEmpty = true;
    ball.object().setLocalPosition(target->points[size_t(s)]->localPosition());
    // The source gives up its entry last, after the ball has been pushed and placed.
    source->ClearLastBall();
}

// Leaves blank buckets out, so closing cannot pour a ball from one blank bucket into another.
void LevelManager::rebuildCloseTargets() {
    buckets_for_push.clear();
    for (const Ref<Bucket>& b : buckets)
        if (b->isAvailableForPush() && !b->isBlank) buckets_for_push.push_back(b);
}

void LevelManager::CloseLevel() {
    if (!checkSlotPoints("CloseLevel")) return;
    // Compares totals before moving anything. Blank buckets with 3 and 1 balls strand 4; others
    // holding 3, 3 and 2 have room for 1 + 1 + 2 = 4, so that board is accepted.
    size_t stranded = 0, room = 0;
    for (const Ref<Bucket>& b : buckets) {
        if (b->isBlank)
            stranded += b->balls.size();
        else
            room += 4 - b->balls.size();
    }
    if (stranded > room) {
        log().error("CloseLevel refused: the blank buckets hold " + std::to_string(stranded) +
                    " balls, but the others have room for " + std::to_string(room));
        return;
    }
    buckets_for_close.clear();
    for (const Ref<Bucket>& b : buckets)
        if (b->isBlank) buckets_for_close.push_back(b);
    for (const Ref<Bucket>& ref : buckets_for_close) {
        Bucket& blank = *ref;
        log().info("Bucket : " + blank.n() + " : " + std::to_string(blank.balls.size()));
        // The count is fixed up front because each move shortens blank.balls. Testing against the
        // live size would stop halfway: with 4 balls, index 2 would meet size 2.
        const size_t m = blank.balls.size();
        for (size_t index = 0; index < m; ++index) {
            // The last move may have filled its target, so the list is made anew for each ball.
            rebuildCloseTargets();
            log().info("bucket count:" + std::to_string(buckets_for_push.size()) + "  index : " + std::to_string(index) +
                       " / " + std::to_string(blank.balls.size()));
            // BallPickAndPush takes its source from last_picked, so the blank bucket is set there
            // directly instead of being drawn.
            last_picked = &blank;
            last_pushed = GetBucketForPush();
            if (!last_pushed) {
                log().error("CloseLevel stopped: no bucket may take a ball from " + blank.n());
                return;
            }
            BallPickAndPush();
            log().info("push done !");
        }
    }
}

}  // namespace bs
