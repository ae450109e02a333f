// The benchmarks, in order, and the report they end with.
#include "bench_driver.hpp"

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

#include "bench_context.hpp"
#include "machine_facts.hpp"
#include "measurements.hpp"
#include "readme_figures.hpp"

#ifndef KALVENDROTH_BENCH_README
// The build may name the README and the SDL version; otherwise the figures go to README.md in the
// working directory and the version prints as "?".
#define KALVENDROTH_BENCH_README "README.md"
#endif
#ifndef KALVENDROTH_SDL_VERSION
#define KALVENDROTH_SDL_VERSION "?"
#endif

namespace {

// gmtime_r turns the time into UTC fields; the text is to the minute and fits easily in the
// 64-byte buffer.
std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

}  // namespace

// The header facts and the starting load are read before BenchContext exists, so no child and no
// watcher thread has yet added to the load.
int run_benchmarks() {
    const std::string machine = machine_facts() + ", SDL " + KALVENDROTH_SDL_VERSION;
    const std::string load_at_start = load_average();
    const std::string when = utc_now();
    std::printf("machine: %s\nrenderer: %s\nload average at the start: %s\n", machine.c_str(),
                renderer_settings().c_str(), load_at_start.c_str());
    // Children write to this same stdout, so the header is flushed before any of them starts.
    std::fflush(stdout);
    try {
        BenchContext bench;
        bench.output_dir = std::filesystem::current_path() / "bench-children";
        if (!bench.feh) std::printf("note: feh is not installed; it is left out of the comparison\n");

        const int rounds = env_count("BENCH_READY_ROUNDS", 40);
        measure_ready(bench, rounds);
        // The same rounds again, this time with CPUs 0 and 1 handed to each start.
        measure_ready(bench, rounds, {0, 1});
        measure_memory(bench, env_count("BENCH_MEMORY_ROUNDS", 3));
        measure_period(bench);
        measure_keys(bench, env_count("BENCH_KEY_PRESSES", 100));

        const std::string load_at_end = load_average();
        const std::string table = bench.figures.table();
        std::printf("\nload average at the end: %s\n\n%s", load_at_end.c_str(), table.c_str());
        const std::string section = "`make bench`, " + when + ", on " + machine +
                                    ".\nRenderer settings: " + renderer_settings() + ".\nLoad average " +
                                    load_at_start + " at the start and " + load_at_end + " at the end.\n\n" + table;
        // A throw from any measurement or from this write ends in the catch with status 1; a table
        // already printed stays printed.
        write_figures(KALVENDROTH_BENCH_README, section);
        std::printf("\nthe figures are in %s\n", KALVENDROTH_BENCH_README);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvendroth_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
