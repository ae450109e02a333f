// The engine animation viewer: the form on the SDL runtime.
#include <cstdio>
#include <exception>

#include "kalvendroth.hpp"
#include "runtime_error.hpp"
#include "sdl_runtime.hpp"

int main() {
    try {
        SdlRuntime runtime;
        Kalvendroth form{runtime};
        return runtime.run(form);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvendroth: %s\n", e.what());
        return 1;
    }
}
