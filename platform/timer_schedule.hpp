// Timer1's schedule: when its ticks are due, on a clock the caller reads.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// When Timer1's ticks fall due. It never reads a clock: every call takes the present
// moment, so the runtime passes its monotonic clock and tests pass a clock they move.
// Ticks keep to a grid one period apart; ticks missed by a little are all due at once,
// and after a stall the grid starts afresh from the present.
class TimerSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // Timer1's period when the form is created, before any period write.
    static constexpr std::int32_t k_start_period_ms = 500;

    // Ticks missed by up to this much, behind a present or a short pause of the machine,
    // are delivered at once, so a short period keeps its rate. A tick later than this has
    // met a stall, and a burst of all the ticks missed would only replay it.
    static constexpr std::chrono::milliseconds k_catch_up{100};

    // Starts the timer at `now` with the start period: the first tick is due 500 ms later.
    explicit TimerSchedule(TimePoint now);

    // Sets the period in milliseconds and starts anew: the next tick is due one period
    // after `now`. A period of 0 or less stops the ticks until a positive one is set.
    void set_period(std::int32_t milliseconds, TimePoint now);

    // The period last set, in milliseconds.
    std::int32_t period_ms() const { return period_ms_; }

    // When the next tick is due; nothing while the ticks are stopped.
    std::optional<TimePoint> next_due() const;

    // Whether a tick is due at `now`; if so, takes it and makes the next one due a period
    // later, or a period after `now` when that one would be more than k_catch_up late.
    // Take one tick per call and read the clock afresh, since the tick's handler may
    // set a new period.
    bool take_due_tick(TimePoint now);

private:
    std::chrono::milliseconds period() const { return std::chrono::milliseconds{period_ms_}; }

    std::int32_t period_ms_ = k_start_period_ms;
    TimePoint next_;
};
