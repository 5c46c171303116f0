/*
 * Opens the window and makes the theme meshes side by side, then readies the renderer, which draws
 * the theme pictures last.
 */
#include "backends/desktop/game/game_window.h"

#include <thread>

#include "backends/windowed/theme_pictures.h"
#include "content/assets.h"

namespace bs::desktop {

bool openGameWindow(const GameOptions& options, WindowOptions windowOptions, DesktopWindow& window,
                    gl::GlRenderer& renderer) {
    // The meshes take about as long as opening the window: make them meanwhile.
    std::thread meshes(content::prepareThemeMeshes);
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.multisamples = chooseMultisamples(options);
    const bool opened = window.open(windowOptions);
    // Must come before the returns below: destroying a thread that was not joined ends the
    // program.
    meshes.join();
    DesktopWindow::releaseFreedMemory();
    if (!opened || !renderer.init()) return false;
    renderer.setStaticLayer(!options.fullFrames);
    windowed::renderThemePictures(renderer);
    return true;
}

}  // namespace bs::desktop
