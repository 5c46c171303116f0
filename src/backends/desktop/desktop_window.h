// The desktop game's window: SDL2 with an OpenGL ES 3.0 context, events turned into WindowEvents,
// presenting at the display's rate (or at a steady 60 frames a second where vsync does not hold).
//
// Implements:
//  [x] portrait 540 x 960 by default, resizable, high-DPI aware (drawable pixels are reported)
//  [x] OpenGL ES 3.0 context with depth and 4x multisampling; without multisampling when that
//      fails; a clear error when ES 3.0 is not available at all
//  [x] vsync, with a 60 fps cap when the driver ignores it
//  [x] left mouse button and mouse moves as pointer events, keys by platform name, resize, quit
//  [x] PNG screenshot of the frame just drawn
//  [x] waiting for the next event with a timeout (an idle board), woken from any thread
//  [ ] window events besides close and resize: minimised, hidden, focus lost or regained (the
//      game runs on at full speed behind another window; the browser pauses game time instead)
//  [ ] touch as its own input (touch screens arrive as left-button mouse events), several pointers
//  [ ] full screen, and the window's size and place remembered between runs
//
// Loop:   while (!window.quitRequested()) { for (e : window.pollEvents()) ...; draw; window.swap(); }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/window_events.h"

namespace bs::desktop {

struct WindowOptions {
    std::string title = "Ball Sort";
    int width = 540, height = 960;  // window size in screen points
    bool resizable = true;
    bool vsync = true;
    double maxFps = 60;  // the cap used when vsync does not hold the loop; 0 for none
    int multisamples = 4;
};

struct DrawableSize {
    int width = 0, height = 0;
};

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Creates the window and makes its GL ES context current. False, with the reason logged, when
    // SDL or an ES 3.0 context is unavailable.
    bool open(const WindowOptions& options = {});
    void close();
    bool isOpen() const;

    // Everything that happened since the last call.
    const std::vector<WindowEvent>& pollEvents();
    // Sleeps until an event is waiting (left for pollEvents) or `seconds` have passed; true for an
    // event. Infinity waits for an event alone.
    bool waitForEvent(double seconds);
    // The frame after a wait on purpose: the frame cap's check of vsync leaves it out.
    void frameWasHeld();
    // Thread-safe: ends a waitForEvent now (a service's callback waits for the next frame).
    static void wake();
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Shows the frame drawn since the last swap, then waits out the frame cap if it applies.
    void swap();

    DrawableSize drawableSize() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float pixelScale() const;
    // Whether the 60 fps cap is in force because vsync is not.
    bool frameCapActive() const;

    // Gives the memory the process has freed back to the system, whatever the allocator would
    // keep: the heaps that start-up worker threads leave behind (several MiB) once they are done.
    static void releaseFreedMemory();

    // Saves the frame drawn since the last swap (call before swap()). False, logged, on failure.
    bool screenshot(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<WindowEvent> events_;
    bool quit_ = false;
};

}  // namespace bs::desktop
