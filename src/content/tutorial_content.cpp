// bucket_1 starts full (bottom first: red, blue, blue, red), bucket_2 empty and bucket_3 full (blue,
// blue, red, red). The six scripted moves (1 to 2, 3 to 2, 3 to 2, 1 to 3, 1 to 3, 1 to 2) are then
// all legal and leave four reds in bucket_2, four blues in bucket_3 and bucket_1 empty: the board
// is finished and the ordinary level end follows.
#include "content/tutorial_content.h"

#include <array>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "board/level_records.h"
#include "content/bucket_layout.h"
#include "content/world_pinned_ui.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/first_move_hand.h"
#include "presentation/hand.h"
#include "presentation/tutorial_manager.h"

namespace bs::content {

namespace {

constexpr int32_t kRed = 1, kBlue = 3;

// The bucket each press of the hand lands on (marker 1 to 12), in the script's order.
constexpr std::array<int, 12> kPressedBucket = {1, 2, 3, 2, 3, 2, 1, 3, 1, 3, 1, 2};

// A press lands on the middle of the tube, a little in front of it.
constexpr Vec3 kPressOffset{0, 1.9f, 0.6f};
// Where the hand waits before the first jump: in front of the board, below the right-hand tube.
constexpr Vec3 kRestPlace{1.9f, -0.6f, 1.2f};

LevelBucket bucketRecord(const std::string& name, int32_t id, float x, const std::vector<int32_t>& colors) {
    LevelBucket b;
    b.name = name;
    b.bucket_id = id;
    b.isBlank = colors.empty();
    b.position = {x, 0, 0};
    for (size_t slot = 0; slot < colors.size(); ++slot) {
        LevelBucketBall ball;
        ball.name = "Ball_" + std::to_string(3 - slot);
        ball.bucket_id = id;
        ball.color = colors[slot];
        ball.pos = b.position + slotPoint(int(3 - slot));
        ball.sca = {kBallScale, kBallScale, kBallScale};
        b.balls.push_back(ball);
    }
    return b;
}

Bucket* makeBucket(Scene& scene, SceneObject& board, LevelManager& lm, const LevelBucket& record) {
    SceneObject* made = scene.instantiate("Bucket");
    Bucket* b = made ? made->getComponent<Bucket>() : nullptr;
    if (!b) return nullptr;
    made->setParent(&board, true);
    b->InstantiateBucket(record, lm);
    return b;
}

}  // namespace

void buildTutorial(Scene& scene, GameManager& gm, SceneObject& board, SceneObject& overlay) {
    LevelManager& lm = board.addComponent<LevelManager>();
    lm.gm = &gm;
    const float step = kBucketSpacing * 1.25f;
    Bucket* b1 = makeBucket(scene, board, lm, bucketRecord("bucket_1", 0, -step, {kRed, kBlue, kBlue, kRed}));
    Bucket* b2 = makeBucket(scene, board, lm, bucketRecord("bucket_2", 1, 0, {}));
    Bucket* b3 = makeBucket(scene, board, lm, bucketRecord("bucket_3", 2, step, {kBlue, kBlue, kRed, kRed}));
    const std::array<Bucket*, 3> buckets = {b1, b2, b3};

    TutorialManager& tm = overlay.addComponent<TutorialManager>();
    tm.gm = &gm;
    tm.bucket_1 = b1;
    tm.bucket_2 = b2;
    tm.bucket_3 = b3;
    tm.h1 = "hand";
    tm.h2 = "hand_pressed";

    // The markers stand in the board, so they follow it wherever it is placed.
    SceneObject& markers = scene.createObject("TutorialPoints", &board);
    SceneObject& rest = scene.createObject("Point_0", &markers);
    rest.setLocalPosition(kRestPlace);
    tm.points.push_back(&rest);
    for (size_t i = 0; i < kPressedBucket.size(); ++i) {
        SceneObject& p = scene.createObject("Point_" + std::to_string(i + 1), &markers);
        const Bucket* pressed = buckets[size_t(kPressedBucket[i] - 1)];
        p.setLocalPosition((pressed ? pressed->object().localPosition() : Vec3{}) + kPressOffset);
        tm.points.push_back(&p);
    }

    // While the tutorial plays, the player only watches: an invisible sheet takes every press.
    Image& sheet = overlay.addComponent<Image>();
    sheet.color = {0, 0, 0, 0};
    sheet.blocksPresses = true;

    SceneObject& handObject = scene.createObject("Hand", &overlay);
    handObject.addComponent<UiRect>();
    Image& handImage = handObject.addComponent<Image>();
    handImage.sprite = tm.h1;
    handImage.color = {1.0f, 0.93f, 0.82f, 1};
    WorldPinnedUi& pin = handObject.addComponent<WorldPinnedUi>();
    pin.size = {230, 230};
    pin.pivot = {0.44f, 0.06f};  // the tip of the pointing finger
    handObject.addComponent<Hand>().tm = &tm;
    handObject.setActive(false);
    tm.hand = &handObject;

    if (SceneObject* canvas = overlay.parent()) buildFirstMoveHand(scene, gm, *canvas);
}

void buildFirstMoveHand(Scene& scene, GameManager& gm, SceneObject& canvas) {
    // The guide stays active (it watches the board); only its image shows and hides.
    SceneObject& guide = scene.createObject("firstMoveHand", &canvas);
    guide.addComponent<UiRect>().stretch();
    FirstMoveHand& firstMove = guide.addComponent<FirstMoveHand>();
    firstMove.gm = &gm;
    firstMove.pressOffset = kPressOffset;

    SceneObject& image = scene.createObject("firstMoveHandImage", &guide);
    image.addComponent<UiRect>();
    Image& picture = image.addComponent<Image>();
    picture.sprite = firstMove.h1;
    picture.color = {1.0f, 0.93f, 0.82f, 1};  // the tutorial's hand, the same size and fingertip
    WorldPinnedUi& pin = image.addComponent<WorldPinnedUi>();
    pin.size = {230, 230};
    pin.pivot = {0.44f, 0.06f};
    image.setActive(false);
    firstMove.hand = &image;
}

}  // namespace bs::content
