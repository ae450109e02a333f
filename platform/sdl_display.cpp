// The program's one window and the renderer that draws it.
#include "sdl_display.hpp"

#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>

#include "runtime_error.hpp"
#include "window_icon.hpp"
#include "window_place.hpp"

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw RuntimeError(what + ": " + SDL_GetError());
}

// The default display path is SDL's software renderer drawing into the window's own
// framebuffer (shared memory on X11). The program's drawing is one unscaled copy of a
// frame a tick, which a GPU does not make cheaper, while a GL context costs start-up
// time and a driver's memory, and with no GPU (llvmpipe) several cores at a 1 ms period.
// Set at normal priority, so SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
// user's environment win.
SDL_Renderer* make_renderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // No vsync: a present that waits for the display would hold up the ticks.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    // Where that path cannot be made (SDL2 has no framebuffer of its own on Wayland), any
    // renderer SDL can make will do.
    for (int i = 0; !renderer && i < SDL_GetNumRenderDrivers(); ++i) renderer = SDL_CreateRenderer(window, i, 0);
    return renderer;
}

// A driver with no window system behind it (dummy, offscreen, evdev) shows nothing, and
// SDL settles for one when no display answers: the program would run unseen.
bool shows_windows(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem != SDL_SYSWM_UNKNOWN;
}

}  // namespace

SdlDisplay::SdlDisplay(const char* caption, int width, int height) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        throw RuntimeError("cannot open the window: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot open the window");
    try {
        open(caption, width, height);
    } catch (...) {
        close();
        throw;
    }
}

SdlDisplay::~SdlDisplay() {
    close();
}

void SdlDisplay::open(const char* caption, int width, int height) {
    SDL_Rect screen{0, 0, width, height};
    SDL_GetDisplayBounds(0, &screen);
    WindowPlace place = window_place({screen.x, screen.y, screen.w, screen.h}, width, height);
    // Hidden until its icon and renderer are in place, so that it shows whole.
    window_ = SDL_CreateWindow(caption, place.x, place.y, width, height, SDL_WINDOW_HIDDEN);
    if (!window_) fail("cannot create the window");
    if (!shows_windows(window_)) throw RuntimeError("cannot open the window: no display answers");
    if (SDL_Surface* icon = make_window_icon()) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    renderer_ = make_renderer(window_);
    if (!renderer_) fail("cannot create a renderer");
    // Watched from here: a GL renderer may have made the window anew.
    loss_.watch(window_);
}

void SdlDisplay::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
