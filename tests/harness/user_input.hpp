// Input as a user gives it, through xdotool; each call throws std::runtime_error when
// xdotool fails.
#pragma once

#include <string>
#include <vector>

#include "x_display.hpp"

namespace e2e {

// Keys by their X names ("period", "ctrl+bracketleft"), to the window with the focus.
void press_keys(const std::vector<std::string>& names);
// The pointer to pixel (x, y) of `window`'s client area, or of the screen.
void move_pointer(WindowId window, int x, int y);
void move_pointer_on_screen(int x, int y);
// `count` left clicks 80 ms apart where the pointer is; with two, a double click.
void click(int count = 1);
// The left button pressed or released where the pointer is.
void press_left_button();
void release_left_button();
// What another client can do to the window: unmap it and map it again, or destroy it.
void unmap_window(WindowId window);
void map_window(WindowId window);
void destroy_window(WindowId window);

}  // namespace e2e
