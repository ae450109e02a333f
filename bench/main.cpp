// The benchmark program: the driver that measures, and the children it measures.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_driver.hpp"
#include "child_modes.hpp"
#include "soak.hpp"

namespace {

double number_argument(int argc, char** argv, int index, double fallback) {
    return argc > index ? std::atof(argv[index]) : fallback;
}

double env_number(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && std::atof(value) > 0 ? std::atof(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "bench";
    if (mode == "bench") return run_benchmarks();
    if (mode == "soak")
        return run_soak(env_number("SOAK_SECONDS", 600), static_cast<unsigned>(env_number("SOAK_SEED", 20240601)));
    if (mode == "ready") return ready_child(number_argument(argc, argv, 2, 0));
    if (mode == "empty-window") return empty_window_child(number_argument(argc, argv, 2, 0));
    if (mode == "ticks") return ticks_child(number_argument(argc, argv, 2, 5));
    if (mode == "keys") return keys_child(static_cast<int>(number_argument(argc, argv, 2, 100)));
    if (mode == "program") return program_child();
    std::fprintf(stderr,
                 "usage: kalvendroth_bench [bench | soak | ready [HOLD_S] | empty-window [HOLD_S] | ticks [S] | keys [N] "
                 "| program]\n");
    return 2;
}
