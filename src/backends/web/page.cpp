/*
 * Carries messages, log lines and frame figures from C++ to the page's elements, console and
 * window variables. The public functions are thin calls into the JavaScript functions above them;
 * text crosses as a UTF-8 pointer and is copied into a JavaScript string during the call, so the
 * C++ text need not live longer.
 */
#include "backends/web/page.h"

#include <emscripten/emscripten.h>

#include "platform/log.h"

namespace {

EM_JS(void, bsShowMessage, (const char* text), {
    var box = document.getElementById("message");
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.style.display = "none";
    if (box) {
        // textContent shows the text literally, so markup in it is not interpreted.
        box.textContent = UTF8ToString(text);
        box.hidden = false;
    }
});

EM_JS(void, bsConsole, (int isError, const char* text), {
    var line = UTF8ToString(text);
    if (isError) console.error(line);
    else console.info(line);
});

// A page without a ballsortOneTab object counts as playing here.
EM_JS(int, bsPlaysInThisTab, (), {
    return typeof ballsortOneTab !== "object" || ballsortOneTab.playsHere() ? 1 : 0;
});

EM_JS(void, bsFirstFrame, (), {
    window.ballsortFirstFrame = performance.now();
    document.documentElement.classList.add("running");
});

// The 601st time pushes out the oldest, so the list stays at 600.
EM_JS(void, bsFrame, (double ms, double gameSeconds, int sceneWidth, int sceneHeight), {
    window.ballsortGameTime = gameSeconds;
    window.ballsortFramesDrawn = (window.ballsortFramesDrawn || 0) + 1;
    window.ballsortSceneSize = [sceneWidth, sceneHeight];
    var times = window.ballsortFrameWork || (window.ballsortFrameWork = []);
    times.push(ms);
    if (times.length > 600) times.shift();
});

}  // namespace

namespace bs::web {

void showPageMessage(const std::string& text) { bsShowMessage(text.c_str()); }

void sendLogToConsole() {
    log().setListener([](const LogLine& line) { bsConsole(line.level == LogLevel::Error ? 1 : 0, line.text.c_str()); });
}

bool playsInThisTab() { return bsPlaysInThisTab() != 0; }

void markFirstFrame() { bsFirstFrame(); }

void recordFrame(double milliseconds, double gameSeconds, int sceneWidth, int sceneHeight) {
    bsFrame(milliseconds, gameSeconds, sceneWidth, sceneHeight);
}

}  // namespace bs::web
