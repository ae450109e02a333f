// The program at the 1 ms period: presents a second, CPU use and the intervals between ticks.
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

// k_settle lets the program reach the 1 ms period before k_span is counted; the goals are presents
// a second, CPU as a share of one core, and an inclusive range for the median tick interval.
constexpr auto k_settle = 1s;
constexpr auto k_span = 5s;
constexpr double k_presents_goal = 950;
constexpr double k_cpu_goal_percent = 40;
constexpr double k_interval_low_ms = 0.9, k_interval_high_ms = 1.1;

// "1 rectangle 1000×600 in 4990 presents, 2 rectangles in 3": how presents damage the window.
std::string damage_shapes(const std::vector<DamageRect>& damage, const std::vector<Present>& presents) {
    // Counts presents by how many rectangles each had; std::map orders the counts by rectangles,
    // so "1 rectangle in 4990" comes before "2 rectangles in 3".
    std::map<int, int> by_count;
    for (const Present& p : presents) ++by_count[p.rectangles];
    std::string text;
    for (const auto& [rectangles, count] : by_count)
        text += (text.empty() ? "" : ", ") + std::to_string(rectangles) +
                (rectangles == 1 ? " rectangle" : " rectangles") + " in " + std::to_string(count);
    // Only the first damage rectangle is described, as a sample of its size and place.
    if (!damage.empty())
        text += " (the first " + std::to_string(damage.front().width) + "x" + std::to_string(damage.front().height) +
                " at " + std::to_string(damage.front().x) + "," + std::to_string(damage.front().y) + ")";
    return text;
}

}  // namespace

void measure_period(BenchContext& bench) {
    std::printf("the program at the 1 ms period: %lld s counted after %lld s\n", static_cast<long long>(k_span.count()),
                static_cast<long long>(k_settle.count()));
    std::fflush(stdout);
    SubjectRun run = bench.start(bench.program);
    const pid_t pid = run.process().pid();
    bench.input.move_pointer(run.window(), 500, 300);
    std::this_thread::sleep_for(k_settle);

    // Wall time and CPU time are read back to back at each end, so both cover the same stretch.
    const auto from = Clock::now();
    const double cpu_from = cpu_seconds(pid);
    std::this_thread::sleep_for(k_span);
    const auto to = Clock::now();
    const double cpu_to = cpu_seconds(pid);
    // Damage is read before the run ends; the watcher then drops everything so far.
    const auto damage = bench.watch.damage(run.window(), from, to);
    run.end();
    bench.watch.forget_before(Clock::now());
    // Checked only after run.end(), so the program is already ended when this throws.
    if (cpu_from < 0 || cpu_to < 0) throw std::runtime_error("cannot read the program's CPU time");

    const double seconds = std::chrono::duration<double>(to - from).count();
    const auto presents = group_presents(damage);
    // For example 4950 presents over 5.0 s give 990 a second, meeting the goal of 950.
    const double rate = static_cast<double>(presents.size()) / seconds;
    // CPU seconds over wall seconds: 1.5 s of CPU in 5 s is 30 %; since all threads count, several
    // busy threads can exceed 100 %.
    const double cpu_percent = (cpu_to - cpu_from) / seconds * 100;
    // One interval per pair of consecutive presents, so N presents give N-1 intervals.
    const auto intervals = intervals_ms(presents);
    const double interval_median = median(intervals);

    bench.figures.add("presents a second at 1 ms (" + fixed(seconds) + " s)", fixed(rate),
                      ">= " + fixed(k_presents_goal, 0), rate >= k_presents_goal);
    bench.figures.add("CPU at 1 ms (one core = 100 %)", fixed(cpu_percent) + " %",
                      "<= " + fixed(k_cpu_goal_percent, 0) + " %", cpu_percent <= k_cpu_goal_percent);
    bench.figures.add("tick interval median", fixed(interval_median, 3) + " ms",
                      fixed(k_interval_low_ms, 1) + "-" + fixed(k_interval_high_ms, 1) + " ms",
                      interval_median >= k_interval_low_ms && interval_median <= k_interval_high_ms);
    bench.figures.add("tick interval p99 / max",
                      fixed(percentile(intervals, 99), 3) + " / " + fixed(maximum(intervals), 3) + " ms");
    bench.figures.add("damage per present", damage_shapes(damage, presents));
}
