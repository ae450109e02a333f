// The benchmarks: each measurement side by side with what it is weighed against.
#include "bench_driver.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "decode_timing.hpp"
#include "machine_facts.hpp"
#include "report_fields.hpp"
#include "stats.hpp"
#include "x_input.hpp"

namespace {

using namespace std::chrono_literals;

constexpr double k_frames_mb = 24 * 1000.0 * 600 * 4 / 1e6;  // 57.6

int env_count(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

ReportLine expect_line(ChildProcess& child, const std::string& prefix, std::chrono::milliseconds timeout = 30s) {
    auto line = child.read_line_starting(prefix, timeout);
    if (!line) throw std::runtime_error("the child never reported \"" + prefix + "\"");
    return *line;
}

void expect_clean_exit(ChildProcess& child) {
    auto exit = child.wait_exit(10s);
    if (!exit) throw std::runtime_error("the child did not end");
    if (!exit->exited || exit->code != 0) throw std::runtime_error("the child ended with " + exit->describe());
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

struct Row {
    std::string what, figure, goal, verdict;
};
std::vector<Row> rows;

void add_row(std::string what, std::string figure, std::string goal = "-", std::string result = "-") {
    std::printf("  %s: %s%s%s\n", what.c_str(), figure.c_str(), goal == "-" ? "" : ("   goal " + goal).c_str(),
                result == "-" ? "" : (" -> " + result).c_str());
    std::fflush(stdout);
    rows.push_back({std::move(what), std::move(figure), std::move(goal), std::move(result)});
}

std::string fixed(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string renderer_seen;

// 1. From posix_spawn to "ready", the program against an empty window.
void bench_ready_time(const std::string& self) {
    int rounds = env_count("BENCH_READY_ROUNDS", 20);
    std::printf("ready time (%d rounds each, alternating)\n", rounds);
    std::vector<double> program_ms, empty_ms;
    std::string empty_renderer;
    for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches up
        for (const char* mode : {"ready", "empty-window"}) {
            ChildProcess child({self, mode});
            auto ready = expect_line(child, "ready");
            double ms = ms_between(child.started(), ready.arrived);
            auto facts = expect_line(child, "renderer");
            expect_clean_exit(child);
            bool program = std::string(mode) == "ready";
            (program ? renderer_seen : empty_renderer) = field(facts.text, "renderer").value_or("?");
            if (round >= 0) (program ? program_ms : empty_ms).push_back(ms);
        }
    }
    if (renderer_seen != empty_renderer)
        throw std::runtime_error("the renderers differ: " + renderer_seen + " and " + empty_renderer);
    double ratio = median(program_ms) / median(empty_ms);
    add_row("ready time, program (median)", fixed(median(program_ms)) + " ms (min " + fixed(percentile(program_ms, 0)) +
                                                ", max " + fixed(maximum(program_ms)) + ")");
    add_row("ready time, empty window (median)",
            fixed(median(empty_ms)) + " ms (min " + fixed(percentile(empty_ms, 0)) + ", max " + fixed(maximum(empty_ms)) + ")");
    add_row("ready time ratio", fixed(ratio, 2), "<= 1.25", verdict(ratio <= 1.25));
}

// 2. The 24 frames decoded on every core against one after another.
void bench_decoding() {
    int runs = env_count("BENCH_DECODE_RUNS", 15);
    std::printf("decoding (%d runs each)\n", runs);
    DecodeTimes times = time_decoding(runs);
    double parallel = median(times.parallel_ms), serial = median(times.serial_ms);
    add_row("decode 24 frames, " + std::to_string(times.threads) + " threads (median)", fixed(parallel, 2) + " ms");
    add_row("decode 24 frames, one after another (median)", fixed(serial, 2) + " ms");
    add_row("decode speed-up", fixed(serial / parallel, 2) + "x");
}

// 3. Ticks and presents a second at the 1 ms period.
void bench_ticks(const std::string& self) {
    std::printf("the 1 ms period (5 s)\n");
    ChildProcess child({self, "ticks", "5"});
    auto line = expect_line(child, "ticks", 60s).text;
    auto gaps = expect_line(child, "gaps").text;
    expect_clean_exit(child);
    double seconds = number_field(line, "seconds");
    double tick_rate = number_field(line, "ticks") / seconds;
    add_row("ticks a second", fixed(tick_rate), ">= 990", verdict(tick_rate >= 990));
    add_row("presents a second", fixed(number_field(line, "presents") / seconds));
    add_row("tick interval median / p99 / max", fixed(number_field(line, "interval_median_us") / 1000, 3) + " / " +
                                                     fixed(number_field(line, "interval_p99_us") / 1000, 3) + " / " +
                                                     fixed(number_field(line, "interval_max_us") / 1000, 3) + " ms");
    std::printf("    longest tick gaps (length@time since the 1 ms period began): %s\n", gaps.substr(5).c_str());
}

// 4. Peak resident memory after a few seconds, the program against an empty window.
void bench_memory(const std::string& self) {
    int rounds = env_count("BENCH_MEMORY_ROUNDS", 3);
    std::printf("memory (%d rounds each, 3 s at the 1 ms period)\n", rounds);
    std::vector<double> program_kb, empty_kb, program_anon, empty_anon, program_file, empty_file;
    std::string program_facts, empty_facts;
    for (int round = 0; round < rounds; ++round) {
        for (const char* mode : {"ready", "empty-window"}) {
            ChildProcess child({self, mode, "3"});
            auto facts = expect_line(child, "memory", 60s).text;
            expect_clean_exit(child);
            // The child's own VmHWM: ru_maxrss would also count the bench's pages, which a
            // child started through vfork shares until its exec.
            bool program = std::string(mode) == "ready";
            (program ? program_kb : empty_kb).push_back(number_field(facts, "hwm"));
            (program ? program_anon : empty_anon).push_back(number_field(facts, "anon"));
            (program ? program_file : empty_file).push_back(number_field(facts, "file"));
            (program ? program_facts : empty_facts) = facts;
        }
    }
    // /proc counts KiB; the goal is in decimal megabytes, as the frames' 57.6 MB are.
    auto mb = [](double kib) { return kib * 1024.0 / 1e6; };
    double difference_mb = mb(median(program_kb) - median(empty_kb));
    add_row("peak RSS (VmHWM), program (median)", fixed(mb(median(program_kb))) + " MB");
    add_row("peak RSS (VmHWM), empty window (median)", fixed(mb(median(empty_kb))) + " MB");
    add_row("peak RSS difference", fixed(difference_mb) + " MB", "<= " + fixed(1.2 * k_frames_mb, 2) + " MB",
            verdict(difference_mb <= 1.2 * k_frames_mb));
    add_row("  of which anonymous memory (at the end)", fixed(mb(median(program_anon) - median(empty_anon))) + " MB");
    add_row("  of which file-backed pages (at the end)", fixed(mb(median(program_file) - median(empty_file))) + " MB");
    std::printf("    program at its end: %s\n    empty window at its end: %s\n", program_facts.c_str(),
                empty_facts.c_str());
}

// 5. From the key handler to the present showing the step, at the 1 ms period.
void bench_keys(const std::string& self) {
    int presses = env_count("BENCH_KEY_PRESSES", 100);
    std::printf("key latency (%d presses)\n", presses);
    ChildProcess child({self, "keys", std::to_string(presses)});
    auto ready = expect_line(child, "ready");
    auto window = std::stoul(field(ready.text, "window").value_or("0"));
    if (!move_pointer(window, 500, 300)) throw std::runtime_error("xdotool cannot move the pointer");
    std::vector<double> total_ms, to_tick_ms, to_present_ms;
    // "." first stops the run; then "/" and "." step back and forth, each changing the frame.
    for (int sent = 0; sent < presses + 20 && static_cast<int>(total_ms.size()) < presses; ++sent) {
        if (!press_key(sent % 2 == 0 ? "period" : "slash")) throw std::runtime_error("xdotool cannot press a key");
        if (auto line = child.read_line_starting("press", 500ms)) {
            to_tick_ms.push_back(number_field(line->text, "key_to_tick_us") / 1000);
            to_present_ms.push_back(number_field(line->text, "tick_to_present_us") / 1000);
            total_ms.push_back(number_field(line->text, "key_to_present_us") / 1000);
        }
        std::this_thread::sleep_for(20ms);
    }
    if (static_cast<int>(total_ms.size()) < presses)
        throw std::runtime_error("only " + std::to_string(total_ms.size()) + " presses were timed");
    expect_line(child, "keys done");
    expect_clean_exit(child);
    add_row("key to present, median", fixed(median(total_ms), 3) + " ms", "<= 5 ms", verdict(median(total_ms) <= 5.0));
    add_row("key to present, p90 / max", fixed(percentile(total_ms, 90), 3) + " / " + fixed(maximum(total_ms), 3) + " ms");
    add_row("  of which key to tick, median / max",
            fixed(median(to_tick_ms), 3) + " / " + fixed(maximum(to_tick_ms), 3) + " ms");
    add_row("  of which tick to present, median / max",
            fixed(median(to_present_ms), 3) + " / " + fixed(maximum(to_present_ms), 3) + " ms");
}

}  // namespace

int run_benchmarks() {
    std::string self = own_executable();
    std::printf("machine: %s\nload average at the start: %s\n", machine_facts().c_str(), load_average().c_str());
    try {
        bench_ready_time(self);
        bench_decoding();
        bench_ticks(self);
        bench_memory(self);
        bench_keys(self);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvendroth_bench: %s\n", e.what());
        return 1;
    }
    std::printf("\nload average at the end: %s\nrenderer: %s\n\n| measurement | figure | goal | |\n| --- | --- | --- | --- |\n", load_average().c_str(), renderer_seen.c_str());
    for (const auto& row : rows)
        std::printf("| %s | %s | %s | %s |\n", row.what.c_str(), row.figure.c_str(), row.goal.c_str(), row.verdict.c_str());
    return 0;
}
