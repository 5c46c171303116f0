/*
 * Puts up a small window telling the player that another process holds the data folder. The text
 * is composed once from the lock, then a loop polls events, rebuilds the draw list for the current
 * drawable size, draws and swaps until the time is up or the player reacts. It uses its own window
 * and renderer and no engine, so it can run before any game state exists.
 */
#include "backends/desktop/game/folder_in_use_window.h"

#include <chrono>

#include "backends/desktop/desktop_window.h"
#include "backends/gl/gl_renderer.h"
#include "platform/draw_list.h"

namespace bs::desktop {

namespace {

// Long enough to read one sentence; any key, click or the close button ends it sooner.
constexpr auto kShownFor = std::chrono::seconds(6);

constexpr const char* kHeadline = "Ball Sort is already open";

// The renderer does not wrap lines: the sentence comes in short ones.
std::string explanation(const DataFolderLock& lock) {
    // The process line appears only when the lock knows its holder: a holder of 4711 gives
    // "(process 4711)", an empty one leaves the line out.
    return "Another copy is playing on the data folder\n" + lock.folder().string() + "\n" +
           (lock.holder().empty() ? std::string() : "(process " + lock.holder() + ")\n") +
           "\nClose it first, or start this one\nwith --data-dir and another folder.";
}

// Positions and text sizes are fractions of the drawable size, so the layout follows its pixels:
// at a height of 960 the headline is 43.2 pixels high and the detail about 25.
void buildMessage(DrawList& list, const DrawableSize& size, const std::string& message) {
    // The caller reuses one list for all frames; without this the items would pile up.
    list.clear();
    list.width = size.width;
    list.height = size.height;
    const float w = float(size.width), h = float(size.height);
    UiItem backdrop;
    backdrop.quad.rect = {0, 0, w, h};
    backdrop.quad.color = {0.07f, 0.16f, 0.33f, 1};
    list.ui.push_back(backdrop);
    UiItem headline;
    headline.kind = UiItem::Kind::Text;
    headline.text.rect = {w * 0.05f, h * 0.30f, w * 0.9f, h * 0.1f};
    headline.text.text = kHeadline;
    headline.text.pixelSize = h * 0.045f;
    headline.text.color = {1, 1, 1, 1};
    list.ui.push_back(headline);
    // Copying the headline carries over the text kind and the white colour; only the place, words
    // and size differ.
    UiItem detail = headline;
    detail.text.rect = {w * 0.08f, h * 0.42f, w * 0.84f, h * 0.3f};
    detail.text.text = message;
    detail.text.pixelSize = h * 0.026f;
    list.ui.push_back(detail);
}

}  // namespace

void showFolderInUse(const GameOptions& options, const DataFolderLock& lock) {
    const std::string message = explanation(lock);
    WindowOptions windowOptions;
    windowOptions.title += " - already open on this data folder";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.multisamples = 0;
    windowOptions.resizable = false;
    // The renderer is declared after the window, so it is destroyed first, while the window still
    // exists.
    DesktopWindow window;
    gl::GlRenderer renderer;
    // The renderer is only initialised once the window has opened.
    if (!window.open(windowOptions) || !renderer.init()) return;
    DrawList list;
    const auto until = std::chrono::steady_clock::now() + kShownFor;
    bool first = true;
    while (std::chrono::steady_clock::now() < until) {
        for (const WindowEvent& e : window.pollEvents()) {
            if (e.type == WindowEvent::Type::Quit || e.type == WindowEvent::Type::KeyDown ||
                e.type == WindowEvent::Type::PointerDown)
                return;
        }
        buildMessage(list, window.drawableSize(), message);
        renderer.draw(list);
        // The picture is taken after the first draw and before any swap, and the function returns
        // without waiting.
        if (first && !options.screenshot.empty()) {
            window.screenshot(options.screenshot);
            return;
        }
        first = false;
        window.swap();
    }
}

}  // namespace bs::desktop
