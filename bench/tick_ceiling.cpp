// The tick rate this machine allows at all.
#include "tick_ceiling.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// As in SdlRuntime: a tick later than this starts the schedule afresh from now.
constexpr auto k_catch_up = std::chrono::milliseconds(25);
// One tick per millisecond is the target, so a ceiling of 1000 ticks a second means the schedule
// is fully kept.
constexpr auto k_period = std::chrono::milliseconds(1);

}  // namespace

TickCeiling measure_tick_ceiling(double seconds) {
    TickCeiling result;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto next_tick = start + k_period;
    auto last_run = start;
    long ticks = 0;
    for (;;) {
        auto now = Clock::now();
        // The gap between loop passes includes any oversleep, so it is the longest stretch the
        // thread went without running.
        result.longest_gap_ms =
            std::max(result.longest_gap_ms, std::chrono::duration<double, std::milli>(now - last_run).count());
        last_run = now;
        if (now >= end) break;
        // Every period that has fallen due is counted as a tick. When the schedule is more than 25
        // ms behind, it restarts at now plus one period and counts a stall. For example, waking 30
        // ms late advances the tick once, finds it still 29 ms behind, and resets after one tick.
        while (now >= next_tick) {
            next_tick += k_period;
            if (next_tick + k_catch_up < now) {
                next_tick = now + k_period;
                ++result.stalls;
            }
            ++ticks;
        }
        std::this_thread::sleep_for(next_tick - now);
    }
    // The rate is taken over the requested seconds, not the measured elapsed time.
    result.ticks_per_second = static_cast<double>(ticks) / seconds;
    return result;
}
