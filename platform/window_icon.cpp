// Draws the plain-window icon: a frame, a title bar and a white client area.
#include "window_icon.hpp"

#include <SDL.h>

SDL_Surface* make_window_icon() {
    constexpr int size = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return nullptr;
    auto fill = [icon](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, y, w, h};
        SDL_FillRect(icon, &rect, SDL_MapRGBA(icon->format, r, g, b, 255));
    };
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
    fill(2, 4, 28, 24, 0, 0, 0);        // outline
    fill(3, 5, 26, 22, 255, 255, 255);  // client area
    fill(3, 5, 26, 5, 0, 0, 128);       // title bar
    fill(24, 6, 4, 3, 192, 192, 192);   // close box
    return icon;
}
