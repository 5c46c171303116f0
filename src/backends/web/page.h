// What the game tells the page around the canvas: a message in place of the game when it cannot
// run, the log on the browser's console, and the moment of the first drawn frame.
#pragma once

#include <string>

namespace bs::web {

// Replaces the canvas with `text` in the page's message box.
void showPageMessage(const std::string& text);
// Information lines to console.info, errors to console.error.
void sendLogToConsole();
// False once the game has moved to another tab of this browser (web/one_tab.js): this tab's game
// then stops, and its writes are refused.
bool playsInThisTab();
// Records performance.now() of the first frame as window.ballsortFirstFrame (read by the tests and
// the start-up benchmark) and tells the page the game is running.
void markFirstFrame();

}  // namespace bs::web

namespace bs::web {
// Appends the milliseconds one frame's step and draw took to window.ballsortFrameWork (the last
// 600 frames), for the frame-time benchmark, and sets window.ballsortGameTime to the game's clock,
// so the tests wait for game time rather than for the wall clock. window.ballsortFramesDrawn
// counts the drawn frames and window.ballsortSceneSize is the 3D scene's drawn size [w, h].
void recordFrame(double milliseconds, double gameSeconds, int sceneWidth, int sceneHeight);
}  // namespace bs::web
