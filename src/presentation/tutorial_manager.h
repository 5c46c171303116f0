// The first-run tutorial: a hand jumps from marker to marker over a three-bucket board, presses a
// bucket, and the ball moves exactly as a player's pick or push would. Twelve presses make six
// moves, the last of which finishes the board; then the overlay closes. It never reads input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace bs {

class Bucket;
class GameManager;
class SceneObject;

class TutorialManager : public Component {
public:
    TutorialManager();

    Ref<SceneObject> hand;                 // the hand image; its Image's sprite swaps between h1 and h2
    std::vector<Ref<SceneObject>> points;  // 13 markers: 0 the rest place, i the press of step i
    Ref<Bucket> bucket_1, bucket_2, bucket_3;
    int32_t animation_index = 1;
    Ref<GameManager> gm;
    std::string h1;  // open hand
    std::string h2;  // pressing hand
    std::function<void()> action;  // run when the hand has arrived at a marker
    Vec3 targetFix;
    Ref<SceneObject> ball;  // the ball of the current pull or push
    Ref<Bucket> bucket;     // the bucket of the current pull or push

    void onStart() override;

    void Animation();
    void Goto(const Vec3& v);
    void Goto_();
    void _Goto();
    void HandClick();
    void HandClickDone();
    void Pull(Bucket& b);
    void Push(Bucket& b);
    void updateMoveAnimation(const Tween& t);
    void completePickAnimation(const Tween& t);
    void completePushAnimation(const Tween& t);

    const char* kindName() const override { return "TutorialManager"; }

private:
    void setHandSprite(const std::string& sprite);
    void scriptedAction();
};

}  // namespace bs
