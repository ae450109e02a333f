// Input as a user gives it, through xdotool.
#include "user_input.hpp"

#include <stdexcept>

#include "process.hpp"

namespace e2e {

namespace {

// Taken by value so the program name can be put in front without touching the caller's vector.
// After the insert, arguments[1] is the xdotool command that names the failure; any nonzero exit
// throws.
void xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    if (run_command(arguments) != 0) throw std::runtime_error("xdotool " + arguments[1] + " failed");
}

}  // namespace

void press_keys(const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"key"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    xdotool(arguments);
}

void move_pointer(WindowId window, int x, int y) {
    xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}

// Without --window the coordinates are relative to the screen.
void move_pointer_on_screen(int x, int y) { xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

// The trailing "1" is the button, and --repeat sends count clicks with an 80 ms delay between
// them.
void click(int count) { xdotool({"click", "--repeat", std::to_string(count), "--delay", "80", "1"}); }

void press_left_button() { xdotool({"mousedown", "1"}); }

void release_left_button() { xdotool({"mouseup", "1"}); }

// --sync: the call returns once the server has done it.
void unmap_window(WindowId window) { xdotool({"windowunmap", "--sync", std::to_string(window)}); }

void map_window(WindowId window) { xdotool({"windowmap", "--sync", std::to_string(window)}); }

// No --sync here, so the call can return before the window is gone.
void destroy_window(WindowId window) { xdotool({"windowclose", std::to_string(window)}); }

}  // namespace e2e
