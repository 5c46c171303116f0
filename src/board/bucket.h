// One tube of the board: up to four balls in fixed slots, its hover point and waypoint, the tap
// forwarding, the completion check and the completion shake.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace bs {

class Ball;
class GameManager;
class LevelManager;
class MeshHolder;
class SceneObject;
struct LevelBucket;

class Bucket : public Component {
public:
    Bucket();

    std::vector<Ref<SceneObject>> points;  // slot points: entry 0 the top slot, entry 3 the bottom one
    Ref<SceneObject> pick_point;           // hover point above the tube
    Ref<SceneObject> curve_point;          // waypoint before the hover point
    int32_t bucket_id = 0;
    Ref<GameManager> gm;
    Ref<LevelManager> lm;
    bool isDone = false;
    // The bucket completed once and an undo took a ball back out of it: its shake has played, and
    // its next completion only marks it done again.
    bool completionPlayed = false;
    bool isEmpty = true;  // kept up to date by the scrambler only
    bool isBlank = false;
    Ref<MeshHolder> mf;  // the tube's mesh holder, found on first use
    Ref<SceneObject> ball_container;
    Vec3 bc_pos;       // rest position
    Vec3 bc_up_pos;    // 0.08 below rest: the low point of the shake
    Vec3 bc_down_pos;  // 0.002 above rest: the high point of the shake
    int32_t max_ball_count = 4;
    std::vector<Ref<Ball>> balls;  // bottom ball first
    std::map<int32_t, int32_t> adress{{0, 3}, {1, 2}, {2, 1}, {3, 0}};  // stack position -> entry of points

    void onCreate() override;
    void onStart() override;
    bool onPointerPress() override;

    void InstantiateBucket(const LevelBucket& lbb, LevelManager& lmana);
    void PrepareTheme();
    void ChangeBucketTheme(int32_t themeNumber);

    bool isAwailableForPull() const { return !balls.empty(); }
    bool isAwailableForPush() const { return int32_t(balls.size()) != max_ball_count; }
    bool isAvailableForPick() const { return !balls.empty(); }
    bool isAvailableForPush() const { return balls.size() != 4; }
    Ball* GetLastBall() const;
    int32_t GetLastBallIndex() const { return int32_t(balls.size()) - 1; }
    int32_t GetEmptySlot() const { return int32_t(balls.size()); }
    // The entry of `points` the next ball takes; -1 when the bucket is full.
    int32_t GetEmptySlotLogic() const;
    Vec3 getPushTargetVector() const;
    std::string n() const;

    void Push(Ball& ball, bool check);
    void ClearLastBall();
    void Reset();
    void CheckCompleted();
    void FinishShake();
    void updateMoveAnimation(const Tween& tween);
    void shakeCompleted(const Tween& tween);

    const char* kindName() const override { return "Bucket"; }
};

}  // namespace bs
