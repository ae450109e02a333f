// Ready time: from spawning a process to the first paint of its window.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "frames.hpp"
#include "measurements.hpp"
#include "stats.hpp"

namespace {

constexpr double k_ratio_goal = 1.25;

std::string described(const std::vector<double>& ms) {
    return fixed(median(ms)) + " ms (min " + fixed(percentile(ms, 0)) + ", max " + fixed(maximum(ms)) + ")";
}

}  // namespace

void measure_ready(BenchContext& bench, int rounds, const std::vector<int>& cpus) {
    std::string pinned;
    for (int cpu : cpus) pinned += (pinned.empty() ? ", pinned to CPUs " : ",") + std::to_string(cpu);
    const auto subjects = bench.subjects();
    std::printf("ready%s: %d rounds after one to warm up, alternating", pinned.c_str(), rounds);
    for (const Subject* s : subjects) std::printf(" %s%s", s->name.c_str(), s == subjects.back() ? "\n" : ",");
    std::fflush(stdout);
    // BENCH_DAMAGE_LOG shows what the warm-up round's windows went through, to check that a
    // first paint is the child's own drawing and not the server's at map time.
    const bool log = std::getenv("BENCH_DAMAGE_LOG") != nullptr;

    std::map<std::string, std::vector<double>> ready_ms;
    for (int round = -1; round < rounds; ++round)
        for (const Subject* subject : subjects) {
            SubjectRun run = bench.start(*subject, cpus);
            if (round >= 0) ready_ms[subject->name].push_back(run.ready_ms());
            if (log && round < 0) {
                // What the window shows just after its first damage, beside the events around it.
                const auto shot = bench.x.capture(run.window());
                const auto picture = bench.output_dir / (subject->name + " first paint.jpg");
                if (shot) e2e::write_jpeg_file(*shot, picture, 90);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::printf("    %s, from its start (window captured on its first paint: %s):\n%s",
                            subject->name.c_str(), shot ? picture.c_str() : "gone",
                            bench.watch.describe(run.started()).c_str());
            }
            run.end();
            bench.watch.forget_before(Clock::now());
        }

    for (const Subject* s : subjects)
        bench.figures.add("ready, " + s->name + pinned + " (median of " + std::to_string(rounds) + ")",
                          described(ready_ms[s->name]));
    const double program = median(ready_ms[bench.program.name]);
    const double ratio = program / median(ready_ms[bench.bare_window.name]);
    bench.figures.add("ready ratio program / bare window" + pinned, fixed(ratio, 2), "<= " + fixed(k_ratio_goal, 2),
                      ratio <= k_ratio_goal);
    if (bench.feh) bench.figures.add("ready ratio program / feh" + pinned, fixed(program / median(ready_ms["feh"]), 2));
}
