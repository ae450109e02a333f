// A connection to the X server that finds windows, reads their pixels and asks them to close.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "frames.hpp"

// Xlib's headers define macros (None, Status, Bool, ...) that clash with GoogleTest, so
// only the ids leave this module.
namespace e2e {

using WindowId = unsigned long;

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

class XDisplay {
public:
    XDisplay();  // connects to $DISPLAY; throws when it cannot
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The first viewable window whose title starts with `prefix`, or nothing after `timeout`.
    std::optional<WindowId> find_window(std::string_view prefix, std::chrono::milliseconds timeout);
    // _NET_WM_NAME when set, WM_NAME otherwise.
    std::string title(WindowId window);
    Size client_size(WindowId window);
    // The client area's top-left corner on the screen, and the screen's size.
    std::optional<Point> client_origin(WindowId window);
    Size screen_size();
    // What the window asks of a window manager: its minimum and maximum size.
    std::optional<Size> min_size(WindowId window);
    std::optional<Size> max_size(WindowId window);

    bool has_focus(WindowId window);
    // Waits for the program to take the focus itself and gives it the focus after `timeout`.
    // Returns whether the window had taken it on its own.
    bool await_focus(WindowId window, std::chrono::milliseconds timeout);

    // The client area's pixels; nothing when the window is gone.
    std::optional<Image> capture(WindowId window);

    // What a window manager's close box sends: WM_PROTOCOLS / WM_DELETE_WINDOW.
    void request_close(WindowId window);

    // A plain window showing `image` at the given place, for checking the harness itself.
    WindowId show_image(const Image& image, int width, int height, int left, int top, std::string_view title);
    // Whether `window` (one of ours) has received a WM_DELETE_WINDOW request.
    bool received_close_request(WindowId window);

private:
    void* display_ = nullptr;
};

}  // namespace e2e
