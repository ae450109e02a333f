// The viewer with a failure planted: `failing_viewer bad-frame` or `failing_viewer handler-error`.
#include <cstring>
#include <vector>

#include <SDL.h>

#include "viewer.hpp"

namespace {

// Frame 7 cut short, as a damaged file would be; the build checks the real frames, so
// only a test can hand the runtime one.
std::span<const unsigned char> frames_with_a_bad_seventh(int number) {
    auto frame = embedded_frame(number);
    return number == 7 ? frame.first(frame.size() / 2) : frame;
}

// A mouse movement so far outside the picture that the speed-mode period leaves 32 bits.
void push_far_movement() {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 100'000'000;
    event.motion.y = 100'000'000;
    SDL_PushEvent(&event);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "bad-frame") == 0) return run_viewer(frames_with_a_bad_seventh);
    if (argc == 2 && std::strcmp(argv[1], "handler-error") == 0) return run_viewer(embedded_frame, push_far_movement);
    return 2;
}
