// Real X input through xdotool, as a user's keyboard and mouse would give it.
#pragma once

#include <string>

// Each waits for xdotool to finish, so the X server has the event when it returns.
// They return false when xdotool failed.
bool press_key(const std::string& keysym);
bool move_pointer(unsigned long window, int x, int y);
bool click_left();
