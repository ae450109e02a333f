// The program's one window and the surface it is drawn on.
#pragma once

#include "x11_window_loss.hpp"

struct SDL_Window;
struct SDL_Surface;

// Opens SDL's video and the window (hidden, placed on the screen, not resizable), and
// closes them. Main thread only.
class SdlDisplay {
public:
    // Raises RuntimeError when there is no graphical session, when no display answers
    // (SDL settled for a driver that shows no window), or when SDL cannot make the window.
    SdlDisplay(const char* caption, int width, int height);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SDL_Window* window() const { return window_; }
    // The window's pixels, kept from one present to the next unless SDL makes the surface
    // anew; raises RuntimeError when SDL has none to give.
    SDL_Surface* surface();
    // Puts the surface on the screen.
    void present();
    // Whether another client has destroyed the window; `confirm` asks the server.
    bool lost(bool confirm = false) { return confirm ? loss_.confirm_lost() : loss_.lost(); }

private:
    void open(const char* caption, int width, int height);
    void close();

    X11WindowLoss loss_;  // first: it must be in place before SDL's video and outlast it
    SDL_Window* window_ = nullptr;
};
