// SDL2 window, GL ES context, event translation and frame pacing.
#include "backends/desktop/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "backends/desktop/frame_pacer.h"
#include "backends/desktop/key_names.h"
#include "backends/desktop/png_writer.h"
#include "backends/gl/framebuffer_pixels.h"
#include "platform/log.h"

namespace bs::desktop {

// Keeps one SDL window with its GL ES context, feeds the loop translated input and paces it.
// Opening drops any earlier window, starts SDL's video, tries for a context and builds the pacer
// from whether vsync was accepted. Each pass of the loop then polls events, draws into the current
// context and swaps, where the pacer decides how long to sleep. A null window in this shared state
// means closed, and polling, waiting, swapping and the size queries then return at once with
// neutral results.
struct DesktopWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    FramePacer pacer{false, 0};
    bool ownsSdl = false;
};

namespace {

// SDL reads these attributes when a window and context are created, so this has to run before each
// attempt. The reset keeps nothing from the attempt before.
void requestContext(int multisamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples > 0 ? multisamples : 0);
}

// A software GL allocates its binning memory for every frame and frees it at the end. glibc gives
// a freed top of the heap back to the system once it passes 128 KiB and the next frame faults it
// in again, page by page: up to 5 ms a frame. Keeping up to 64 MiB costs nothing at the peak.
void keepFreedMemoryForTheNextFrame() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// SDL falls back to drivers that show nothing when no display answers; those only when asked for.
std::string missingDisplay() {
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A silent driver is accepted only if the variable names exactly that driver: "offscreen"
    // running with SDL_VIDEODRIVER=offscreen passes, but with the variable unset it is reported as
    // a missing display.
    if (asked && driver == asked) return {};
    const char* display = SDL_getenv("DISPLAY");
    const std::string where = display && *display ? "DISPLAY=" + std::string(display) + " cannot be opened"
                                                   : std::string("DISPLAY is not set");
    return "no display to open a window on (" + where +
           "): run under Xvfb (xvfb-run -a ./x play), or set SDL_VIDEODRIVER=offscreen to run with no window";
}

}  // namespace

DesktopWindow::DesktopWindow() : state_(std::make_unique<State>()) { keepFreedMemoryForTheNextFrame(); }

void DesktopWindow::releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

DesktopWindow::~DesktopWindow() { close(); }

bool DesktopWindow::open(const WindowOptions& options) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log().error(std::string("desktop: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Set before the display check, so that close() on any later failure also gives back the
    // subsystems started above.
    state_->ownsSdl = true;
    // Has to follow the SDL start, which is what picks the video driver.
    if (const std::string problem = missingDisplay(); !problem.empty()) {
        log().error("desktop: " + problem);
        close();
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;

    // Multisampled first; some drivers refuse it, and a plain context still plays fine.
    for (int samples : {options.multisamples, 0}) {
        // With 4 samples asked for, the passes use 4 and then 0. With 0 asked for, the first
        // failure is already final, since the test below looks at the sample count and not at the
        // pass.
        requestContext(samples);
        state_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
        if (state_->window) state_->context = SDL_GL_CreateContext(state_->window);
        if (state_->context) break;
        // Copied before the window is destroyed, because later SDL calls may replace the error
        // text.
        const std::string why = SDL_GetError();
        if (state_->window) SDL_DestroyWindow(state_->window);
        state_->window = nullptr;
        if (samples == 0) {
            log().error("desktop: no OpenGL ES 3.0 context (" + why +
                        "); the game needs ES 3.0 (Mesa: install libgles2 and libegl1)");
            close();
            return false;
        }
    }
    SDL_GL_MakeCurrent(state_->window, state_->context);
    // True only if vsync was wanted and the driver accepted it. The pacer then judges real frame
    // times first; if vsync was refused or not wanted, it caps from the start, unless maxFps is 0.
    const bool vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    state_->pacer = FramePacer(vsync, options.maxFps);
    quit_ = false;
    const DrawableSize size = drawableSize();
    log().info("desktop: window " + std::to_string(size.width) + "x" + std::to_string(size.height) +
               (vsync ? " with vsync" : " without vsync"));
    return true;
}

void DesktopWindow::close() {
    // The context goes before the window it was made for. Clearing both pointers and the flag
    // makes a repeated close() do nothing, which open() and the destructor rely on.
    if (state_->context) SDL_GL_DeleteContext(state_->context);
    if (state_->window) SDL_DestroyWindow(state_->window);
    state_->context = nullptr;
    state_->window = nullptr;
    if (state_->ownsSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    state_->ownsSdl = false;
}

bool DesktopWindow::isOpen() const { return state_->window != nullptr; }

const std::vector<WindowEvent>& DesktopWindow::pollEvents() {
    // The caller gets a reference to this one buffer, so a list is good only until the next call.
    events_.clear();
    if (!isOpen()) return events_;
    const float scale = pixelScale();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            out.type = WindowEvent::Type::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
                out.type = WindowEvent::Type::Quit;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                out.type = WindowEvent::Type::Exposed;  // a still picture is drawn again
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Asked for afresh because the event itself carries window points, while x and y
                // here report drawable pixels.
                const DrawableSize size = drawableSize();
                out.type = WindowEvent::Type::Resized;
                out.x = float(size.width);
                out.y = float(size.height);
            } else {
                // Goes on to the next SDL event and skips the push_back below; a break would add
                // an event.
                continue;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) continue;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
            out.x = float(e.button.x) * scale;
            out.y = float(e.button.y) * scale;
            break;
        case SDL_MOUSEMOTION:
            out.type = WindowEvent::Type::PointerMove;
            out.x = float(e.motion.x) * scale;
            out.y = float(e.motion.y) * scale;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key gives one KeyDown, not a stream of them.
            if (e.key.repeat) continue;
            out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            out.key = keyName(e.key.keysym.sym);
            if (out.key.empty()) continue;
            break;
        default:
            continue;  // touch arrives as mouse events too; the rest is not ours
        }
        events_.push_back(std::move(out));
    }
    return events_;
}

bool DesktopWindow::waitForEvent(double seconds) {
    if (!isOpen()) return false;
    // SDL takes whole milliseconds: rounded up, so the frame is never woken before it is due.
    constexpr double kLongestMs = 1 << 30;
    // 0.0161 s is 16.1 ms and becomes 17. Negative times become 0, a plain check of the queue.
    // From about 12 days up, infinity included, the result is -1, which waits without limit and
    // keeps the conversion within int.
    const int ms = seconds >= kLongestMs / 1000 ? -1 : int(std::ceil(std::max(0.0, seconds) * 1000.0));
    return ms < 0 ? SDL_WaitEvent(nullptr) == 1 : SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void DesktopWindow::frameWasHeld() { state_->pacer.frameWasHeld(); }

void DesktopWindow::wake() {
    SDL_Event e{};
    // pollEvents has no case for this type and drops it, so a wake ends the wait without showing
    // up as a WindowEvent.
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void DesktopWindow::swap() {
    if (!isOpen()) return;
    SDL_GL_SwapWindow(state_->window);
    // The clock is read after the swap, so time spent blocked on vsync counts towards the frame.
    const double wait = state_->pacer.afterSwap(seconds());
    // The fraction is cut off: 0.0107 s sleeps 10 ms. While capping, the next wait is measured
    // from the deadline, so the lost part does not add up.
    if (wait > 0) SDL_Delay(Uint32(wait * 1000.0));
}

DrawableSize DesktopWindow::drawableSize() const {
    DrawableSize size;
    if (isOpen()) SDL_GL_GetDrawableSize(state_->window, &size.width, &size.height);
    return size;
}

float DesktopWindow::pixelScale() const {
    if (!isOpen()) return 1;
    int points = 0, unused = 0;
    SDL_GetWindowSize(state_->window, &points, &unused);
    const DrawableSize size = drawableSize();
    // Taken from the widths alone: 1080 pixels over 540 points gives 2. A width of 0 falls back to
    // 1 instead of dividing by it.
    return points > 0 ? float(size.width) / float(points) : 1;
}

bool DesktopWindow::frameCapActive() const { return state_->pacer.capping(); }

bool DesktopWindow::screenshot(const std::string& path) const {
    if (!isOpen()) {
        log().error("screenshot: no window, nothing written to " + path);
        return false;
    }
    const DrawableSize size = drawableSize();
    // Reads from the current GL context at full drawable size; after a swap the back buffer's
    // contents are no longer defined.
    return writePng(path, size.width, size.height, gl::readFramebuffer(size.width, size.height));
}

}  // namespace bs::desktop
