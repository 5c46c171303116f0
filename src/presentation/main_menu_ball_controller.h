// The opening screen's four decorative balls pop up one after another, each growing in 0.1 s.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace bs {

class SceneObject;

class MainMenuBallController : public Component {
public:
    MainMenuBallController();

    Ref<SceneObject> ball_1, ball_2, ball_3, ball_4;  // in the order they pop up
    Vec3 start{0, 0, 0};
    Vec3 end{1, 1, 1};

    void onStart() override;

    void StartAnimation_ball_1();
    void StartAnimation_ball_2();
    void StartAnimation_ball_3();
    void StartAnimation_ball_4();
    void ball_1_update(const Tween& t);
    void ball_2_update(const Tween& t);
    void ball_3_update(const Tween& t);
    void ball_4_update(const Tween& t);
    void ball_1_complete(const Tween& t);
    void ball_2_complete(const Tween& t);
    void ball_3_complete(const Tween& t);
    void ball_4_complete(const Tween& t);

    const char* kindName() const override { return "MainMenuBallController"; }

private:
    using Update = void (MainMenuBallController::*)(const Tween&);
    void grow(const Ref<SceneObject>& ball, Update update, Update complete);
};

}  // namespace bs
