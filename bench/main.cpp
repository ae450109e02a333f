// The benchmark program: the bench or the soak, both measuring the shipped program from outside.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_driver.hpp"
#include "soak.hpp"

namespace {

double env_number(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && std::atof(value) > 0 ? std::atof(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    // The XDamage watcher reads its connection on a thread of its own.
    XInitThreads();
    const std::string mode = argc > 1 ? argv[1] : "bench";
    if (mode == "bench") return run_benchmarks();
    if (mode == "soak")
        return run_soak(env_number("SOAK_SECONDS", 600), static_cast<unsigned>(env_number("SOAK_SEED", 20240601)));
    std::fprintf(stderr, "usage: kalvendroth_bench [bench | soak]\n");
    return 2;
}
