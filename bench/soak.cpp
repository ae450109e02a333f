// The soak: random keys, pointer moves and clicks for ten minutes, watched from outside.
#include "soak.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_context.hpp"
#include "process_facts.hpp"
#include "stats.hpp"

namespace {

using namespace std::chrono_literals;

// Every key the form knows but Esc, and some it ignores.
const std::vector<std::string> k_keys = {"comma", "plus",  "minus",  "period",     "asterisk", "slash",
                                         "a",     "space", "Return", "BackSpace",  "Left",     "Right",
                                         "1",     "Tab",   "KP_Add", "KP_Multiply"};

// Well apart, so that no two clicks ever pair up into a double click (SDL: 500 ms).
constexpr auto k_click_spacing = 700ms;
// The first sample taken at or after this many seconds is the baseline for RSS growth, which
// leaves out the memory start-up claims.
constexpr double k_settle_seconds = 10.0;
// Integer division gives 976 kB, meaning one million bytes counted in 1024-byte units.
constexpr long k_rss_growth_goal_kb = 1000 * 1000 / 1024;  // 1 MB

// Fractional seconds, used both for the time stamps in the logs and for the length of each
// sampling span.
double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// One sample, taken once at least a second has passed since the previous one.
struct Second {
    double at;
    long rss_kb;
    double presents;  // a second, over the span since the sample before
};

// Converts 1024-byte units to decimal megabytes, so the goal of 976 kB prints as 0.999 MB.
double megabytes(long kib) { return static_cast<double>(kib) * 1.024e-3; }

}  // namespace

// Starts the program and drives it with random input until `seconds` pass or it dies, sampling RSS
// and present rate along the way. It then ends the program with Esc, writes the CSV logs and adds
// the figures. Any exception prints its message and returns 1.
int run_soak(double seconds, unsigned seed) {
    std::printf("soak: %.0f s, seed %u\n", seconds, seed);
    std::fflush(stdout);
    try {
        BenchContext bench;
        bench.output_dir = std::filesystem::current_path() / "soak";
        SubjectRun run = bench.start(bench.program);
        const pid_t pid = run.process().pid();
        const WindowId window = run.window();
        std::mt19937 random(seed);
        // Both bounds are inclusive: pick(0, 99) gives one of 100 values.
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

        // The pointer over the picture in speed mode sets the 1 ms period.
        bench.input.move_pointer(window, 500, 300);
        const auto start = Clock::now();
        auto last_sample = start;
        // Placing the last click one spacing in the past lets the first roll under 5 click at
        // once, because the elapsed time is then already past the spacing.
        auto last_click = start - k_click_spacing;
        std::vector<Second> log;
        int keys = 0, moves = 0, clicks = 0;
        // Every input with its time, so that a change in the logs can be traced to what caused it.
        std::ofstream input_log("soak-input.csv");
        input_log << "seconds,input\n";
        auto note = [&](const std::string& what) {
            input_log << seconds_between(start, Clock::now()) << "," << what << "\n";
        };
        bool died = false;

        // The process is checked before every input, so a crash stops the input within one sleep
        // of 5 to 60 ms.
        while (seconds_between(start, Clock::now()) < seconds) {
            if (!run.process().running()) {
                died = true;
                break;
            }
            const int roll = pick(0, 99);
            // Rolls 0 to 4 click only once 700 ms have passed since the last click. Otherwise they
            // fall through to a pointer move, since they are also under 40. So about 35 to 40
            // percent of inputs are moves and 60 percent are keys.
            if (roll < 5 && Clock::now() - last_click > k_click_spacing) {
                note("click");
                bench.input.click();
                last_click = Clock::now();
                ++clicks;
            } else if (roll < 40) {
                const int x = pick(0, 999), y = pick(0, 599);
                note("move " + std::to_string(x) + " " + std::to_string(y));
                bench.input.move_pointer(window, x, y);
                ++moves;
            } else {
                const std::string& key = k_keys[static_cast<std::size_t>(pick(0, static_cast<int>(k_keys.size()) - 1))];
                note("key " + key);
                bench.input.press(key);
                ++keys;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(5, 60)));
            const auto now = Clock::now();
            // The present count is divided by the real length of the span, not by one second. For
            // example, 61 presents over 1.02 s log as about 59.8.
            if (now - last_sample >= 1s) {
                const auto presents = group_presents(bench.watch.damage(window, last_sample, now)).size();
                log.push_back({seconds_between(start, now), status_kb(pid, "VmRSS"),
                               static_cast<double>(presents) / seconds_between(last_sample, now)});
                // Dropping damage records older than this sample keeps the watch from growing over
                // the run, because each span only needs events after `last_sample`.
                bench.watch.forget_before(now);
                last_sample = now;
            }
        }

        std::optional<e2e::ExitStatus> exit;
        // A live program gets Esc and up to 10 s to exit. A dead one has its status collected
        // without waiting.
        if (!died) {
            bench.input.press("Escape");
            exit = run.process().wait_exit(10s);
        } else {
            exit = run.process().wait_exit(0ms);
        }
        const std::string errors = run.process().stderr_text();

        std::ofstream rss_log("soak-rss.csv"), presents_log("soak-presents.csv");
        rss_log << "seconds,rss_kb\n";
        presents_log << "seconds,presents_per_second\n";
        for (const Second& s : log) {
            rss_log << s.at << "," << s.rss_kb << "\n";
            presents_log << s.at << "," << s.presents << "\n";
        }

        const auto settled =
            std::find_if(log.begin(), log.end(), [](const Second& s) { return s.at >= k_settle_seconds; });
        // With no sample at or after the settle time, the baseline is -1, which makes memory_ok
        // false and selects the "not measured" figure below.
        const long settled_kb = settled != log.end() ? settled->rss_kb : -1;
        long peak_after_kb = settled_kb;
        // The peak starts at the baseline, so the growth is never negative. For example, a
        // baseline of 50000 kB and a peak of 50800 kB give 800 kB, which is within the 976 kB
        // goal.
        for (auto it = settled; it != log.end(); ++it) peak_after_kb = std::max(peak_after_kb, it->rss_kb);
        const long growth_kb = peak_after_kb - settled_kb;
        std::vector<double> rates;
        for (const Second& s : log) rates.push_back(s.presents);

        // Passing needs all of these: the loop never saw the process dead, it exited rather than
        // being signalled, its code was 0, and stderr was empty.
        const bool alive_and_clean = !died && exit && exit->exited && exit->code == 0 && errors.empty();
        const bool memory_ok = settled_kb > 0 && growth_kb <= k_rss_growth_goal_kb;

        std::printf("input: %d keys, %d pointer moves, %d clicks\n", keys, moves, clicks);
        std::printf("program: %s at the end, ended by Esc with %s, stderr %s\n", died ? "DEAD" : "alive",
                    exit ? exit->describe().c_str() : "no exit", errors.empty() ? "empty" : "NOT empty");
        if (!errors.empty()) std::printf("stderr:\n%s\n", errors.c_str());
        Figures& figures = bench.figures;
        figures.add("alive at the end, Esc ends it with status 0, nothing on stderr", alive_and_clean ? "yes" : "no",
                    "yes", alive_and_clean);
        figures.add("RSS at " + fixed(k_settle_seconds, 0) + " s / peak after / last",
                    fixed(megabytes(settled_kb)) + " / " + fixed(megabytes(peak_after_kb)) + " / " +
                        fixed(log.empty() ? 0.0 : megabytes(log.back().rss_kb)) + " MB");
        if (settled_kb > 0)
            figures.add("RSS growth after " + fixed(k_settle_seconds, 0) + " s",
                        std::to_string(growth_kb) + " kB (" + fixed(megabytes(growth_kb), 3) + " MB)", "<= 1 MB",
                        memory_ok);
        else
            figures.add("RSS growth after " + fixed(k_settle_seconds, 0) + " s", "not measured: the run was shorter",
                        "<= 1 MB", false);
        // There is one rate per sample, so the count shown is roughly the length of the run in
        // seconds.
        figures.add("presents a second over " + std::to_string(rates.size()) + " s, min / median / max",
                    fixed(percentile(rates, 0)) + " / " + fixed(median(rates)) + " / " + fixed(maximum(rates)));
        std::printf("\n%s", figures.table().c_str());
        // The exit status is 0 only when both the liveness goal and the memory goal are met.
        return alive_and_clean && memory_ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}
