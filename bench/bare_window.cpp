// A bare SDL window, for the bench to weigh the program's opening and memory against.
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int k_width = 1000, k_height = 600;

int fail(const char* what) {
    std::fprintf(stderr, "bare window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

// The least an SDL program does to show a window: a renderer of SDL's own choosing, a
// light grey paint on every expose, and otherwise waiting until the window is closed.
int main(int, char**) {
    // SDL would turn SIGTERM into SDL_QUIT, but a window waiting in SDL_WaitEvent on X11 was
    // seen to go on waiting after the signal (SDL 2.26); the default action ends it instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL's video");
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, k_width, k_height, 0);
    if (!window) return fail("cannot create the window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return fail("cannot create a renderer");
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_EXPOSED) continue;
        SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
