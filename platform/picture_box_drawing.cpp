// Drawing Picture1 into the window's surface.
#include "picture_box_drawing.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include <SDL.h>

#include "frame_picture.hpp"
#include "picture_box_layout.hpp"
#include "runtime_error.hpp"

namespace {

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour k_background{240, 240, 240};  // Picture1 before its first frame
constexpr Colour k_border_shadow{160, 160, 160};
constexpr Colour k_border_dark{105, 105, 105};
constexpr Colour k_border_light{227, 227, 227};

void fill(SDL_Surface* surface, SDL_Rect area, Colour c) {
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, c.r, c.g, c.b));
}

}  // namespace

void draw_picture_box(SDL_Surface* window) {
    fill(window, {0, 0, window->w, window->h}, k_background);
    // The sunken border; its outer right column and bottom row lie just outside the window.
    constexpr int right = k_client_width - 1, bottom = k_client_height - 1;
    fill(window, {0, 0, right + 1, 1}, k_border_shadow);
    fill(window, {0, 0, 1, bottom + 1}, k_border_shadow);
    fill(window, {1, 1, right - 1, 1}, k_border_dark);
    fill(window, {1, 1, 1, bottom - 1}, k_border_dark);
    fill(window, {right, 1, 1, bottom}, k_border_light);
    fill(window, {1, bottom, right, 1}, k_border_light);
}

void draw_inner_area(SDL_Surface* window, const FramePicture* frame, const FramePicture* under) {
    SDL_Rect inner{k_picture_border, k_picture_border, k_inner_width, k_inner_height};
    const DecodedImage* image = frame ? &frame->image() : nullptr;
    int width = image ? std::min(image->width, k_inner_width) : 0;
    int height = image ? std::min(image->height, k_inner_height) : 0;
    bool covered = width == k_inner_width && height == k_inner_height;
    if (!covered) {
        fill(window, inner, k_background);
        under = nullptr;
    }
    if (!image) return;

    if (window->format->format == SDL_PIXELFORMAT_XRGB8888) {
        // The decoded pixels are already in the window's format: a plain copy of each row,
        // and of a row only the columns where either frame is not white. Elsewhere both
        // are white, so the window shows the new frame exactly, for a fifth of the copying.
        auto* target = static_cast<std::uint8_t*>(window->pixels) + inner.y * window->pitch + inner.x * 4;
        const std::uint8_t* source = image->pixels.get();
        for (int row = 0; row < height; ++row) {
            int begin = 0, end = width;
            if (under) {
                InkSpan now = frame->ink()[static_cast<std::size_t>(row)];
                InkSpan before = under->ink()[static_cast<std::size_t>(row)];
                if (now.begin == now.end) now = before;
                if (before.begin == before.end) before = now;
                begin = std::min(now.begin, before.begin);
                end = std::min<int>(std::max(now.end, before.end), width);
            }
            if (begin < end)
                std::memcpy(target + row * window->pitch + begin * 4, source + row * image->pitch() + begin * 4,
                            static_cast<std::size_t>(end - begin) * 4);
        }
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels.get(), image->width, image->height, 32,
                                                              image->pitch(), SDL_PIXELFORMAT_XRGB8888);
    if (!surface) throw RuntimeError(std::string("cannot draw a frame: ") + SDL_GetError());
    SDL_Rect source{0, 0, width, height};
    SDL_BlitSurface(surface, &source, window, &inner);
    SDL_FreeSurface(surface);
}
