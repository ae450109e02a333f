// The programs the bench starts as children.
#include "child_modes.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <sstream>
#include <vector>

#include "kalvendroth.hpp"
#include "memory_facts.hpp"
#include "picture_box_layout.hpp"
#include "probe_form.hpp"
#include "report.hpp"
#include "sdl_runtime.hpp"
#include "stats.hpp"
#include "window_facts.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Steady-clock spans as doubles, so fractions survive: 1500 microseconds gives 0.0015 seconds.
double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double microseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Runs the form as run_viewer() does, with `setup` arranging the probe first.
template <typename Setup>
int run_program(Setup&& setup) {
    // Unlike run_viewer, the runtime is default-built, the probe wraps the form and is what runs,
    // and the exit status is run's own; setup installs its hooks before the first event.
    try {
        SdlRuntime runtime;
        Kalvendroth form{runtime};
        ProbeForm probe{form};
        setup(runtime, form, probe);
        return runtime.run(probe);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvendroth: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int ready_child(double hold_seconds) {
    // The hooks capture the child's locals by reference; those live until run_program returns,
    // which is only after the runtime has stopped.
    return run_program([&](SdlRuntime& runtime, Kalvendroth&, ProbeForm& probe) {
        probe.after_activate = [&] {
            report("ready");
            report(window_facts(focused_window()));
            // With no hold, the end is asked for right after the two reports; the tick hook below
            // is still installed.
            if (hold_seconds <= 0) runtime.end();
            probe.move_mouse_near_origin();
            auto start = Clock::now();
            // start is a local of the activation hook and is gone once that hook returns, so it
            // and the hold are copied into the tick hook.
            probe.after_tick = [&runtime, start, hold_seconds](const Variant&) {
                if (seconds_between(start, Clock::now()) < hold_seconds) return;
                report(memory_facts());
                runtime.end();
            };
        };
    });
}

// Plain SDL calls build a window of the program's client size, hidden until its renderer exists.
int empty_window_child(double hold_seconds) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("empty window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, k_client_width,
                                          k_client_height, SDL_WINDOW_HIDDEN);
    // An accelerated renderer is tried first, then a software one; if the window itself failed,
    // renderer stays null and the single check below reports SDL's error.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "empty window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(window);
    SDL_SetWindowInputFocus(window);
    SDL_Event event;
    // Every event before the focus arrives is dropped; the loop ends otherwise only on a failed
    // wait.
    for (;;) {
        if (!SDL_WaitEvent(&event)) {
            std::fprintf(stderr, "empty window: %s\n", SDL_GetError());
            return 1;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) break;
    }
    // An open window has been drawn once, as the program's is.
    SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    report("ready");
    report(window_facts(window));
    // During the hold, events are drained unhandled, and the window is cleared and presented about
    // once a millisecond, the 1 ms delay plus the present's own time.
    if (hold_seconds > 0) {
        auto start = Clock::now();
        while (seconds_between(start, Clock::now()) < hold_seconds) {
            while (SDL_PollEvent(&event)) {
            }
            SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            SDL_Delay(1);
        }
        report(memory_facts());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

int ticks_child(double seconds) {
    std::vector<Clock::time_point> ticks;
    // Room for twice the 1 ms tick rate plus 1000, so 10 seconds reserves 21000 time points and
    // pushing during the run rarely reallocates.
    ticks.reserve(static_cast<std::size_t>(seconds * 2000) + 1000);
    std::uint64_t presents_at_start = 0;
    Clock::time_point start;
    return run_program([&](SdlRuntime& runtime, Kalvendroth&, ProbeForm& probe) {
        probe.after_activate = [&] {
            probe.move_mouse_near_origin();
            // The present count is taken at activation, so the report gives only the presents
            // within the timed span.
            presents_at_start = runtime.presents();
            start = Clock::now();
            probe.after_tick = [&](const Variant&) {
                auto now = Clock::now();
                ticks.push_back(now);
                double elapsed = seconds_between(start, now);
                // Ticks before the span ends are only stamped; the first tick at or past it builds
                // the report, with n ticks giving n - 1 intervals.
                if (elapsed < seconds) return;
                std::vector<double> intervals;
                for (std::size_t i = 1; i < ticks.size(); ++i)
                    intervals.push_back(microseconds_between(ticks[i - 1], ticks[i]));
                std::ostringstream line;
                line << "ticks " << ticks.size() << " presents " << runtime.presents() - presents_at_start
                     << " seconds " << elapsed << " interval_median_us " << median(intervals)
                     << " interval_p99_us " << percentile(intervals, 99) << " interval_max_us " << maximum(intervals);
                report(line.str());
                // The longest gaps and when they came, to tell a slow start from stalls later on.
                std::vector<std::size_t> order(intervals.size());
                // Interval i runs from ticks[i] to ticks[i + 1], so each gap is reported at the
                // tick that opens it: intervals of 1.0, 7.5 and 1.1 ms put index 1 first, printed
                // as 7.5ms@ the time of ticks[1].
                for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
                std::size_t shown = std::min<std::size_t>(5, order.size());
                std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                                  [&](std::size_t a, std::size_t b) { return intervals[a] > intervals[b]; });
                std::ostringstream gaps;
                gaps << "gaps";
                for (std::size_t k = 0; k < shown; ++k)
                    gaps << " " << intervals[order[k]] / 1000 << "ms@" << seconds_between(start, ticks[order[k]]) << "s";
                report(gaps.str());
                report(window_facts(focused_window()));
                runtime.end();
            };
        };
    });
}

int keys_child(int presses) {
    struct Press {
        Clock::time_point key, tick;
    };
    Press current{};
    // A key moves idle to waiting_for_tick, the stepping tick moves it to waiting_for_present, and
    // the next present reports the timings and returns it to idle; a new key during either wait
    // restarts at waiting_for_tick with a fresh stamp.
    enum class Stage { idle, waiting_for_tick, waiting_for_present } stage = Stage::idle;
    int timed = 0;
    bool done = false;
    return run_program([&](SdlRuntime& runtime, Kalvendroth& form, ProbeForm& probe) {
        probe.before_key = [&](std::int16_t) {
            current.key = Clock::now();
            stage = Stage::waiting_for_tick;
        };
        // The step is carried out by the tick that finds the one-shot command and leaves 0.
        probe.after_tick = [&](const Variant& before) {
            // done is set from the present hook, so the end is asked for on the first tick after
            // the last timed step was shown.
            if (done) runtime.end();
            if (stage != Stage::waiting_for_tick) return;
            // Only a tick that began with 2 or -2 and leaves n equal to 0 counts; any other tick
            // leaves the stage waiting.
            if ((before == 2 || before == -2) && form.n.same_as(Variant(0))) {
                current.tick = Clock::now();
                stage = Stage::waiting_for_present;
            }
        };
        runtime.set_after_present([&] {
            if (stage != Stage::waiting_for_present) return;
            auto shown = Clock::now();
            stage = Stage::idle;
            std::ostringstream line;
            line << "press key_to_tick_us " << microseconds_between(current.key, current.tick) << " tick_to_present_us "
                 << microseconds_between(current.tick, shown) << " key_to_present_us "
                 << microseconds_between(current.key, shown);
            report(line.str());
            // The run stops after exactly `presses` timed steps; a count of 0 or less is never
            // reached.
            if (++timed == presses) {
                report("keys done");
                done = true;
            }
        });
        probe.after_activate = [&] {
            probe.move_mouse_near_origin();
            report("ready " + window_facts(focused_window()));
        };
    });
}

int program_child() {
    // last_tick starts before the runtime is built, so the first longest_us includes start-up.
    Clock::time_point last_report = Clock::now();
    Clock::time_point last_tick = last_report;
    std::uint64_t ticks = 0;
    double longest_us = 0;
    return run_program([&](SdlRuntime&, Kalvendroth&, ProbeForm& probe) {
        probe.after_activate = [&] { report("ready " + window_facts(focused_window())); };
        probe.after_tick = [&](const Variant&) {
            auto now = Clock::now();
            ++ticks;
            longest_us = std::max(longest_us, microseconds_between(last_tick, now));
            last_tick = now;
            double span = seconds_between(last_report, now);
            // Ticks accumulate until at least a second has passed, so span is just over 1.0 and
            // ticks is that span's count; both counters reset after each line.
            if (span < 1.0) return;
            std::ostringstream line;
            line << "second span " << span << " ticks " << ticks << " longest_us " << longest_us;
            report(line.str());
            last_report = now;
            ticks = 0;
            longest_us = 0;
        };
    });
}
