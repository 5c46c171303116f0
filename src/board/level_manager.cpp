/*
 * Registers three operations by name and compares counts of finished and empty buckets to decide
 * whether the level is over.
 */
#include "board/level_manager.h"

#include "board/bucket.h"

namespace bs {

LevelManager::LevelManager() {
    defineOperation("ReCreateLevel", [this] { ReCreateLevel(); });
    defineOperation("CloseLevel", [this] { CloseLevel(); });
    defineOperation("BallPickAndPush", [this] { BallPickAndPush(); });
}

bool LevelManager::CheckGameFinished() const {
    size_t done = 0, empty = 0;
    for (const Ref<Bucket>& ref : buckets) {
        const Bucket* b = ref.get();
        if (!b) continue;
        if (b->isDone && b->balls.size() == 4)
            ++done;
        else if (b->balls.empty())
            ++empty;
    }
    // A bucket that is gone was skipped above but still counts in buckets.size(), so the result is
    // then false.
    return buckets.size() - empty == done;
}

}  // namespace bs
