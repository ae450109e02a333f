// The program's start-up taken apart.
#include "startup_steps.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "embedded_frames.hpp"
#include "jpeg_picture.hpp"
#include "picture_box_layout.hpp"
#include "report.hpp"

namespace {

// Nanoseconds on the monotonic steady clock, the time stamp written after each step name in the
// report.
long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Fills the client area light grey and draws darker lines along its top and left edges. When a
// texture is given, it copies the top-left inner-sized part of it inside the picture border.
void present(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 160, 160, 160, 255);
    SDL_RenderDrawLine(renderer, 0, 0, k_client_width - 1, 0);
    SDL_RenderDrawLine(renderer, 0, 0, 0, k_client_height - 1);
    if (texture) {
        SDL_Rect inner{k_picture_border, k_picture_border, k_inner_width, k_inner_height};
        SDL_Rect source{0, 0, k_inner_width, k_inner_height};
        SDL_RenderCopy(renderer, texture, &source, &inner);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

// Decoder threads start first, so decoding overlaps the SDL video set-up. The main thread then
// turns each frame into a texture as soon as it is decoded, shows the window, waits for focus and
// presents three times. Each step appends its name and time to one report line.
int startup_steps_child() {
    std::ostringstream steps;
    steps << "steps main " << now_ns();
    std::vector<DecodedImage> images(k_frame_count);
    // std::atomic cannot be moved, so the vector is built once at its final size and never
    // resized.
    std::vector<std::atomic<bool>> decoded(k_frame_count);
    std::atomic<int> next_frame{0};
    std::vector<std::jthread> decoders;
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The thread count is min(cores, frames). Each thread takes the next index from the shared
    // counter, so every frame is decoded exactly once. The frames are numbered from 1, hence i +
    // 1.
    for (unsigned c = 0; c < std::min<unsigned>(cores, k_frame_count); ++c)
        decoders.emplace_back([&] {
            for (int i; (i = next_frame++) < k_frame_count;) {
                images[static_cast<std::size_t>(i)] = decode_jpeg(embedded_frame(i + 1));
                // The flag is set before the notify, so a main thread that waits after this point
                // sees true and returns at once.
                decoded[static_cast<std::size_t>(i)] = true;
                decoded[static_cast<std::size_t>(i)].notify_one();
            }
        });

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    steps << " video " << now_ns();
    SDL_Window* window = SDL_CreateWindow("steps", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, k_client_width,
                                          k_client_height, SDL_WINDOW_HIDDEN);
    steps << " window " << now_ns();
    // The accelerated renderer is tried first, with a software renderer as the fallback. Without a
    // window the renderer stays null and the function returns 1. Returning early still joins the
    // decoders, because the destructor of std::jthread joins.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    steps << " renderer " << now_ns();

    std::vector<SDL_Texture*> textures;
    double waited_ms = 0;
    // Textures are made in frame order. waited_ms sums only the time the main thread spends
    // blocked on a frame that is not yet decoded.
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto wait_start = std::chrono::steady_clock::now();
        decoded[i].wait(false);
        waited_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wait_start).count();
        const DecodedImage& image = images[i];
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!texture) return 1;
        SDL_UpdateTexture(texture, nullptr, image.pixels.get(), image.pitch());
        // The decoded pixels are released once uploaded, so at most the frames still waiting for
        // upload are held in memory.
        images[i].pixels.reset();
        textures.push_back(texture);
    }
    steps << " textures " << now_ns();
    // Joining cannot block here, because every frame's flag has been seen true.
    decoders.clear();

    SDL_ShowWindow(window);
    SDL_SetWindowInputFocus(window);
    SDL_StartTextInput();
    SDL_Event event;
    // Only a focus-gained window event ends the wait. If SDL_WaitEvent reports an error, the
    // function returns 1.
    for (;;) {
        if (!SDL_WaitEvent(&event)) return 1;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) break;
    }
    steps << " focus " << now_ns();
    // First a frame without a picture, then frame 1 and frame 2, each timed on its own. This needs
    // at least two frames.
    present(renderer, nullptr);
    steps << " first_present " << now_ns();
    present(renderer, textures[0]);
    steps << " first_picture " << now_ns();
    present(renderer, textures[1]);
    steps << " next_picture " << now_ns();
    steps << " waited_for_decoding_ms " << waited_ms;
    // The line reads "steps main <ns> video <ns> … next_picture <ns> waited_for_decoding_ms <ms>",
    // which field() can parse as name-value word pairs.
    report(steps.str());

    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
