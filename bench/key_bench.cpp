// Key to present: from sending a key that steps the frame to the program's next present.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "measurements.hpp"
#include "stats.hpp"

namespace {

using namespace std::chrono_literals;

// k_spacing is the least time from one press to the next; k_patience is how long a press waits for
// a present before it counts as unanswered.
constexpr auto k_spacing = 20ms;
constexpr auto k_patience = 500ms;
constexpr double k_median_goal_ms = 5;

}  // namespace

void measure_keys(BenchContext& bench, int presses) {
    std::printf("key to present: %d presses at the 1 ms period, %lld ms apart\n", presses,
                static_cast<long long>(k_spacing.count()));
    std::fflush(stdout);
    SubjectRun run = bench.start(bench.program);
    bench.input.move_pointer(run.window(), 500, 300);
    // Gives the program time to take up the 1 ms period from the pointer over the picture before
    // any key is sent.
    std::this_thread::sleep_for(300ms);

    // "." stops the cycle; from then on each "/" or "." steps one frame, and nothing else draws.
    bench.input.press("period");
    std::this_thread::sleep_for(300ms);
    // After "." and a pause, any damage in the next 200 ms means something other than the keys
    // still draws, so a key's present could not be told apart and the run stops with an error.
    const auto quiet_from = Clock::now();
    std::this_thread::sleep_for(200ms);
    if (const auto stray = bench.watch.damage(run.window(), quiet_from, Clock::now()); !stray.empty())
        throw std::runtime_error("the program still presents after \".\" (" + std::to_string(stray.size()) +
                                 " damage events in 200 ms)");

    std::vector<double> latencies;
    int unanswered = 0;
    for (int i = 0; i < presses; ++i) {
        // Even presses send "/" and odd ones ".", each stepping one frame.
        const std::string key = i % 2 == 0 ? "slash" : "period";
        const auto sent = bench.input.key_down(key);
        // Latency runs from the time key_down returns to the first damage after it; the key is
        // released only after the wait, so the release is not what the wait saw.
        const auto shown = bench.watch.await_damage(run.window(), sent, k_patience);
        bench.input.key_up(key);
        if (shown)
            latencies.push_back(std::chrono::duration<double, std::milli>(*shown - sent).count());
        else
            ++unanswered;
        // The next press goes at least 20 ms after this one was sent, and at least 5 ms from now
        // when the wait ran long, as after a 500 ms timeout.
        std::this_thread::sleep_until(std::max(sent + k_spacing, Clock::now() + 5ms));
    }
    run.end();
    bench.watch.forget_before(Clock::now());
    if (latencies.empty()) throw std::runtime_error("no key press was followed by a present");

    const double med = median(latencies);
    bench.figures.add("key to present, median of " + std::to_string(latencies.size()), fixed(med, 2) + " ms",
                      "<= " + fixed(k_median_goal_ms, 0) + " ms", med <= k_median_goal_ms);
    bench.figures.add("key to present, p90 / max",
                      fixed(percentile(latencies, 90), 2) + " / " + fixed(maximum(latencies), 2) + " ms");
    if (unanswered > 0)
        bench.figures.add("key presses with no present within " + std::to_string(k_patience.count()) + " ms",
                          std::to_string(unanswered));
}
