// What a child tells its parent about its window.
#include "window_facts.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

// Falls back to the window with ID 1 when no window has the keyboard focus; either lookup can give
// null, which window_facts accepts.
SDL_Window* focused_window() {
    if (SDL_Window* window = SDL_GetKeyboardFocus()) return window;
    return SDL_GetWindowFromID(1);
}

std::string window_facts(SDL_Window* window) {
    std::string renderer_name = "none";
    // A null window, a window without a renderer or a failed info query leaves the name "none".
    if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) renderer_name = info.name;
    }
    unsigned long x_window = 0;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    // The X id stays 0 for a null window, a failed query or a window system other than X11.
    if (window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11) x_window = wm.info.x11.window;
    return "renderer " + renderer_name + " window " + std::to_string(x_window);
}
