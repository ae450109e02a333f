// The program's one window and the surface it is drawn on.
#include "sdl_display.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include <SDL.h>
#include <SDL_syswm.h>

#include "runtime_error.hpp"
#include "window_icon.hpp"
#include "window_place.hpp"

namespace {

[[noreturn]] void fail(const std::string& what) { throw RuntimeError(what + ": " + SDL_GetError()); }

// The window is drawn on its own framebuffer, shared memory on X11, as SDL's software
// renderer would draw it: showing a frame is one unscaled copy, which a GPU does not make
// cheaper, while a GL context costs start-up time and a driver's memory, and with no GPU
// (llvmpipe) several cores at a 1 ms period. SDL2 gives a window a framebuffer of its own
// only on X11; elsewhere it draws the surface through a renderer of its choice. A renderer
// the user names in SDL_RENDER_DRIVER is the one SDL draws the surface with, and the hint
// is set at normal priority, so SDL_FRAMEBUFFER_ACCELERATION in the environment wins.
void choose_framebuffer() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return;
    const char* renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = !renderer || std::string_view(renderer) == "software";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : renderer);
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

SdlDisplay::~SdlDisplay() { close(); }

void SdlDisplay::open(const char* caption, int width, int height) {
    SDL_Rect screen{0, 0, width, height};
    SDL_GetDisplayBounds(0, &screen);
    WindowPlace place = window_place({screen.x, screen.y, screen.w, screen.h}, width, height);
    // Hidden until its icon is in place, so that it shows whole.
    window_ = SDL_CreateWindow(caption, place.x, place.y, width, height, SDL_WINDOW_HIDDEN);
    if (!window_) fail("cannot create the window");
    if (!shows_windows(window_)) throw RuntimeError("cannot open the window: no display answers");
    if (SDL_Surface* icon = make_window_icon()) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    choose_framebuffer();
    // Made before the watch starts: for a renderer to draw the surface, SDL may make the
    // window anew.
    surface();
    loss_.watch(window_);
}

SDL_Surface* SdlDisplay::surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) fail("cannot draw the window");
    return surface;
}

void SdlDisplay::present() {
    if (SDL_UpdateWindowSurface(window_) != 0) fail("cannot show the window");
}

void SdlDisplay::close() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
