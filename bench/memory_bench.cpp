// Peak resident memory of each subject after a few seconds of steady running.
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "measurements.hpp"
#include "process_facts.hpp"
#include "stats.hpp"

namespace {

using namespace std::chrono_literals;

// The frames' pixels, 24 × 1000 × 600 × 4 bytes, and what the program may hold beyond a bare
// window's memory: the pixels and 8.4 MB for the rest.
constexpr double k_frames_mb = 24 * 1000.0 * 600 * 4 / 1e6;
constexpr double k_allowance_mb = 66.0;
constexpr auto k_hold = 3s;

// /proc counts KiB; the goal is in decimal megabytes, as the frames' 57.6 MB are.
double megabytes(double kib) { return kib * 1024.0 / 1e6; }

}  // namespace

void measure_memory(BenchContext& bench, int rounds) {
    std::printf("peak RSS: %d rounds, each subject held %lld s with the pointer over it\n", rounds,
                static_cast<long long>(k_hold.count()));
    std::fflush(stdout);
    std::map<std::string, std::vector<double>> peak_kb;
    std::map<std::string, std::string> gl_driver;
    for (int round = 0; round < rounds; ++round)
        for (const Subject* subject : bench.subjects()) {
            SubjectRun run = bench.start(*subject);
            // Over the picture in speed mode: the program's 1 ms period.
            bench.input.move_pointer(run.window(), 500, 300);
            const auto held_from = Clock::now();
            std::this_thread::sleep_for(k_hold);
            const long hwm = status_kb(run.process().pid(), "VmHWM");
            gl_driver[subject->name] = gl_driver_loaded(run.process().pid());
            const auto presents = group_presents(bench.watch.damage(run.window(), held_from, Clock::now())).size();
            run.end();
            if (hwm < 0) throw std::runtime_error(subject->name + ": cannot read VmHWM");
            peak_kb[subject->name].push_back(static_cast<double>(hwm));
            std::printf("    %s: VmHWM %ld kB, %.0f presents a second while held\n", subject->name.c_str(), hwm,
                        static_cast<double>(presents) / std::chrono::duration<double>(k_hold).count());
            bench.watch.forget_before(Clock::now());
        }

    for (const Subject* s : bench.subjects())
        bench.figures.add("peak RSS (VmHWM), " + s->name + " (median of " + std::to_string(rounds) + ")",
                          fixed(megabytes(median(peak_kb[s->name]))) + " MB");
    const double difference = megabytes(median(peak_kb[bench.program.name]) - median(peak_kb[bench.bare_window.name]));
    bench.figures.add("peak RSS, program - bare window", fixed(difference) + " MB",
                      "<= " + fixed(k_allowance_mb, 0) + " MB (frames " + fixed(k_frames_mb) + " MB)",
                      difference <= k_allowance_mb);
    std::string drivers;
    for (const Subject* s : bench.subjects())
        drivers += (drivers.empty() ? "" : "; ") + s->name + ": " + gl_driver[s->name];
    bench.figures.add("GL driver loaded (/proc/<pid>/maps)", drivers);
}
