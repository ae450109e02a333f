// Noticing that another X client destroyed the window.
#include "x11_window_loss.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Xlib keeps one error handler for the whole process, so its state is the process's too.
Display* watched_display = nullptr;
Window watched_window = 0;
bool window_lost = false;
XErrorHandler previous_handler = nullptr;

// SDL talks to the server on a second connection too (to wake its event loop), so an
// error about the window counts on whichever connection it comes.
int on_x_error(Display* display, XErrorEvent* error) {
    if (watched_window && error->resourceid == watched_window) {
        window_lost = true;
        return 0;
    }
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

X11WindowLoss::X11WindowLoss() { previous_handler = XSetErrorHandler(on_x_error); }

X11WindowLoss::~X11WindowLoss() {
    XSetErrorHandler(previous_handler);
    watched_display = nullptr;
    watched_window = 0;
    window_lost = false;
}

void X11WindowLoss::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched_display = info.info.x11.display;
    watched_window = info.info.x11.window;
}

bool X11WindowLoss::lost() const { return window_lost; }

bool X11WindowLoss::confirm_lost() {
    if (!watched_display) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(watched_display, watched_window, &attributes)) window_lost = true;
    return window_lost;
}
