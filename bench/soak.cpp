// The soak: the program at the 1 ms period under random real input for a long stretch.
#include "soak.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "memory_facts.hpp"
#include "report_fields.hpp"
#include "stats.hpp"
#include "x_input.hpp"

namespace {

using namespace std::chrono_literals;

// Every key the form knows but Esc, and some it ignores.
const std::vector<std::string> k_keys = {"comma", "plus", "minus", "period", "asterisk", "slash", "a", "space", "Return",
                                         "BackSpace", "Left", "Right", "1", "Tab", "KP_Add", "KP_Multiply"};

// Well apart, so that no two clicks ever pair up into a double click (SDL: 500 ms).
constexpr auto k_click_spacing = 700ms;
constexpr double k_settle_seconds = 10.0;
constexpr long k_rss_growth_goal_kb = 1000 * 1000 / 1024;  // 1 MB
constexpr double k_tick_rate_goal = 990.0;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct RssSample {
    double at;
    long kb;
};
struct TickSecond {
    double at, rate, longest_ms;
};

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int run_soak(double seconds, unsigned seed) {
    std::printf("soak: %.0f s, seed %u\n", seconds, seed);
    std::fflush(stdout);
    const std::string stderr_path = "soak-stderr.txt";
    ChildProcess child({own_executable(), "program"}, stderr_path);
    auto ready = child.read_line_starting("ready", 30s);
    if (!ready) {
        std::fprintf(stderr, "soak: the program never became ready\n%s", read_file(stderr_path).c_str());
        return 1;
    }
    unsigned long window = std::stoul(field(ready->text, "window").value_or("0"));
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    // The pointer over the picture in speed mode sets the 1 ms period.
    move_pointer(window, 500, 300);
    const auto start = Clock::now();
    const auto fast_from = start + 1500ms;  // the first whole second at 1 ms
    auto next_sample = start;
    auto last_click = start - k_click_spacing;
    std::vector<RssSample> rss;
    std::vector<TickSecond> ticks;
    int keys = 0, moves = 0, clicks = 0;
    // Every input with its time, so that a change in the logs can be traced to what caused it.
    std::ofstream input_log("soak-input.csv");
    input_log << "seconds,input\n";
    auto log_input = [&](const std::string& what) { input_log << seconds_between(start, Clock::now()) << "," << what << "\n"; };
    bool died = false;

    auto drain_ticks = [&] {
        while (auto line = child.read_line(0ms)) {
            if (line->text.rfind("second", 0) != 0 || line->arrived < fast_from) continue;
            ticks.push_back({seconds_between(start, line->arrived),
                             number_field(line->text, "ticks") / number_field(line->text, "span"),
                             number_field(line->text, "longest_us") / 1000});
        }
    };

    while (seconds_between(start, Clock::now()) < seconds) {
        if (!child.running()) {
            died = true;
            break;
        }
        int roll = pick(0, 99);
        if (roll < 5 && Clock::now() - last_click > k_click_spacing) {
            log_input("click");
            click_left();
            last_click = Clock::now();
            ++clicks;
        } else if (roll < 40) {
            int x = pick(0, 999), y = pick(0, 599);
            log_input("move " + std::to_string(x) + " " + std::to_string(y));
            move_pointer(window, x, y);
            ++moves;
        } else {
            const std::string& key = k_keys[static_cast<std::size_t>(pick(0, static_cast<int>(k_keys.size()) - 1))];
            log_input("key " + key);
            press_key(key);
            ++keys;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pick(5, 60)));
        drain_ticks();
        auto now = Clock::now();
        if (now >= next_sample) {
            rss.push_back({seconds_between(start, now), status_kb(child.pid(), "VmRSS")});
            next_sample += 1s;
        }
    }
    drain_ticks();

    std::optional<ChildExit> exit;
    if (!died) {
        press_key("Escape");
        exit = child.wait_exit(10s);
    } else {
        exit = child.wait_exit(0ms);
    }
    std::string errors = read_file(stderr_path);

    std::ofstream rss_log("soak-rss.csv");
    rss_log << "seconds,rss_kb\n";
    for (const auto& sample : rss) rss_log << sample.at << "," << sample.kb << "\n";
    std::ofstream tick_log("soak-ticks.csv");
    tick_log << "seconds,ticks_per_second,longest_interval_ms\n";
    for (const auto& second : ticks) tick_log << second.at << "," << second.rate << "," << second.longest_ms << "\n";

    auto settled = std::find_if(rss.begin(), rss.end(), [](const RssSample& s) { return s.at >= k_settle_seconds; });
    long settled_kb = settled != rss.end() ? settled->kb : -1;
    long peak_after_kb = settled_kb;
    for (auto it = settled; it != rss.end(); ++it) peak_after_kb = std::max(peak_after_kb, it->kb);
    long growth_kb = peak_after_kb - settled_kb;
    std::vector<double> rates, longest;
    for (const auto& second : ticks) {
        rates.push_back(second.rate);
        longest.push_back(second.longest_ms);
    }
    auto slow_seconds = std::count_if(rates.begin(), rates.end(), [](double r) { return r < k_tick_rate_goal; });

    bool alive_and_clean = !died && exit && exit->exited && exit->code == 0 && errors.empty();
    bool memory_ok = settled_kb > 0 && growth_kb <= k_rss_growth_goal_kb;
    bool ticks_ok = !rates.empty() && slow_seconds == 0;

    std::printf("input: %d keys, %d pointer moves, %d clicks\n", keys, moves, clicks);
    std::printf("program: %s at the end, ended by Esc with %s, stderr %s\n", died ? "DEAD" : "alive",
                exit ? exit->describe().c_str() : "no exit", errors.empty() ? "empty" : "NOT empty");
    if (!errors.empty()) std::printf("stderr:\n%s\n", errors.c_str());
    std::printf("| measurement | figure | goal | |\n| --- | --- | --- | --- |\n");
    std::printf("| alive at the end, nothing on stderr | %s | yes | %s |\n", alive_and_clean ? "yes" : "no",
                alive_and_clean ? "met" : "MISSED");
    std::printf("| RSS at %.0f s / peak after / last | %.1f / %.1f / %.1f MB | | |\n", k_settle_seconds,
                static_cast<double>(settled_kb) * 1.024e-3, static_cast<double>(peak_after_kb) * 1.024e-3,
                rss.empty() ? 0.0 : static_cast<double>(rss.back().kb) * 1.024e-3);
    if (settled_kb > 0)
        std::printf("| RSS growth after %.0f s | %ld kB (%.3f MB) | <= 1 MB | %s |\n", k_settle_seconds, growth_kb,
                    static_cast<double>(growth_kb) * 1.024e-3, memory_ok ? "met" : "MISSED");
    else
        std::printf("| RSS growth after %.0f s | not measured: the run was shorter | <= 1 MB | MISSED |\n",
                    k_settle_seconds);
    std::printf("| ticks a second, min / median over %zu s | %.1f / %.1f | >= 990 each second | %s |\n", rates.size(),
                rates.empty() ? 0.0 : percentile(rates, 0), median(rates), ticks_ok ? "met" : "MISSED");
    std::printf("| seconds below 990 ticks | %ld | 0 | |\n", static_cast<long>(slow_seconds));
    std::printf("| longest tick interval, median second / worst | %.3f / %.3f ms | | |\n", median(longest),
                maximum(longest));
    return alive_and_clean && memory_ok && ticks_ok ? 0 : 1;
}
