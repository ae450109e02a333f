// Noticing that another X client destroyed the window, which Xlib would otherwise treat as
// a fatal protocol error: a dump of the failed request on stderr and exit(1).
#pragma once

struct SDL_Window;

// While one of these lives, X errors about the watched window are absorbed and
// remembered; all others go on to the handler that was there before. Main thread only,
// one at a time: Xlib's error handler is the process's.
class X11WindowLoss {
public:
    // Make it before SDL opens its video: SDL's X11 driver puts back the handler it found
    // there before it closes its connections, and the errors of destroying a lost window
    // come in as they close.
    X11WindowLoss();
    // Make it go after SDL has closed its video.
    ~X11WindowLoss();
    X11WindowLoss(const X11WindowLoss&) = delete;
    X11WindowLoss& operator=(const X11WindowLoss&) = delete;

    // Starts watching `window`; a window that is not on X11 is never lost.
    void watch(SDL_Window* window);
    // Whether an X error has shown the window to be gone.
    bool lost() const;
    // Asks the server whether the window still exists (one round trip), for when it has
    // just been unmapped, which is also the first sign of its destruction.
    bool confirm_lost();
};
