// The loaded level: its floor values, its buckets in creation order, the level-finished check, and
// the scrambler that turns the bucket arrangement into a new random layout (an authoring tool).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class Bucket;
class GameManager;

class LevelManager : public Component {
public:
    LevelManager();

    Vec3 bottom_position, bottom_rotation, bottom_scale;
    std::vector<Ref<Bucket>> buckets;  // in creation order
    Ref<GameManager> gm;
    Ref<Bucket> last_picked, last_pushed;
    std::vector<Ref<Bucket>> buckets_for_push, buckets_for_pick, buckets_for_close;

    // Every bucket is either done with four balls or empty.
    bool CheckGameFinished() const;

    // --- scrambler: immediate, no animation, no completion checks; progress only in log lines ---
    // A solved board with a new colour order on the same buckets.
    void ReCreateLevel();
    // `i` random legal moves, then CloseLevel.
    void ShakeLevel(int32_t i);
    // Pours the balls of blank buckets into the others.
    void CloseLevel();
    // Null when no bucket may be drawn (the board breaks the scrambler's preconditions).
    Bucket* GetBucketForPick();
    Bucket* GetBucketForPush();
    void BallPickAndPush();

    const char* kindName() const override { return "LevelManager"; }

private:
    bool checkSlotPoints(const char* operation) const;
    bool checkShakePreconditions() const;
    void fillPickAndPushCandidates();
    void rebuildCloseTargets();
};

}  // namespace bs
