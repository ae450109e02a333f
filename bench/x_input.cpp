// Real X input through xdotool.
#include "x_input.hpp"

#include "child_process.hpp"

bool press_key(const std::string& keysym) {
    return run_quietly({"xdotool", "key", keysym}) == 0;
}

bool move_pointer(unsigned long window, int x, int y) {
    return run_quietly({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)}) ==
           0;
}

bool click_left() {
    return run_quietly({"xdotool", "click", "1"}) == 0;
}
