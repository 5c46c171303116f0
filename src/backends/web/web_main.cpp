// ballsort in the browser: the game on the page's canvas, asked at every animation frame whether the
// picture needs a new one (an idle board: every other frame at most; a still one: none).
#include <emscripten/html5.h>

#include "backends/web/page.h"
#include "backends/web/web_session.h"

namespace {

EM_BOOL onAnimationFrame(double nowMs, void* user) {
    if (!bs::web::playsInThisTab()) return EM_FALSE;  // another tab took the game over: this one stops
    static_cast<bs::web::WebSession*>(user)->frame(nowMs);
    return EM_TRUE;
}

}  // namespace

int main() {
    bs::web::sendLogToConsole();
    // Lives as long as the page: main returns, the animation frames go on.
    static bs::web::WebSession session;
    if (!session.initialise()) return 1;
    emscripten_request_animation_frame_loop(onAnimationFrame, &session);
    return 0;
}
