// The program's one window and the renderer that draws it.
#pragma once

#include "x11_window_loss.hpp"

struct SDL_Window;
struct SDL_Renderer;

// Opens SDL's video, the window (hidden, placed on the screen, not resizable) and its
// renderer; closes them in the opposite order. Kept alive by the runtime and by every
// picture made on the renderer. Main thread only.
class SdlDisplay {
public:
    // Raises RuntimeError when there is no graphical session, when no display answers
    // (SDL settled for a driver that shows no window), or when SDL cannot make the window
    // or any renderer for it.
    SdlDisplay(const char* caption, int width, int height);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Whether another client has destroyed the window; `confirm` asks the server.
    bool lost(bool confirm = false) { return confirm ? loss_.confirm_lost() : loss_.lost(); }

private:
    void open(const char* caption, int width, int height);
    void close();

    X11WindowLoss loss_;  // first: it must be in place before SDL's video and outlast it
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};
