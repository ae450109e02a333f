// Real input through the XTEST extension, as a keyboard and mouse would give it.
#pragma once

#include <chrono>
#include <string>

#include "x_display.hpp"

using e2e::WindowId;

// Holds its own X connection. Every call flushes, so the server has the input when it returns.
class XInput {
public:
    XInput();  // connects to $DISPLAY; throws when it cannot or the server lacks XTEST
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // To pixel (x, y) of `window`'s client area.
    void move_pointer(WindowId window, int x, int y);
    // To a place on the screen, in the root window's pixels.
    void move_pointer_to_screen(int x, int y);
    // To the screen's bottom-right corner, off every window the bench opens: a window that
    // opens under the pointer gets a movement, which sets the program's period.
    void park_pointer();
    // A key by its keysym name ("period", "KP_Add"), with Shift held where the keymap needs
    // it. key_down returns the time read right before the event was sent.
    std::chrono::steady_clock::time_point key_down(const std::string& keysym);
    void key_up(const std::string& keysym);
    void press(const std::string& keysym);
    void click();  // the left button

private:
    struct Key {
        unsigned keycode;
        bool shifted;
    };
    Key key(const std::string& keysym);

    void* display_ = nullptr;
};
