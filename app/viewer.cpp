// Wires the form to the SDL runtime and turns failures into one line and an exit status.
#include "viewer.hpp"

#include <cstdio>
#include <exception>

#include "kalvendroth.hpp"

int run_viewer(const SdlRuntime::FrameSource& frames, const std::function<void()>& on_open) {
    try {
        SdlRuntime runtime(frames);
        Kalvendroth form{runtime};
        if (on_open) on_open();
        runtime.run(form);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvendroth: %s\n", e.what());
        return 1;
    }
}
