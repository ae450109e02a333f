// The whole program as a function, so that tests can run it on frames of their own.
#pragma once

#include <functional>

#include "sdl_runtime.hpp"

// Opens the window on `frames`, runs the form until the program ends and returns the exit
// status: 0 when it ended normally, 1 after a failure, reported as one line on stderr.
// `on_open`, when given, runs once the window is open and before the first event.
int run_viewer(const SdlRuntime::FrameSource& frames, const std::function<void()>& on_open = nullptr);
