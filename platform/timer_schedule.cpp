// Timer1's schedule: when its ticks are due, on a clock the caller reads.
#include "timer_schedule.hpp"

TimerSchedule::TimerSchedule(TimePoint now) : next_(now + period()) {}

void TimerSchedule::set_period(std::int32_t milliseconds, TimePoint now) {
    period_ms_ = milliseconds;
    if (period_ms_ > 0) next_ = now + period();
}

std::optional<TimerSchedule::TimePoint> TimerSchedule::next_due() const {
    if (period_ms_ <= 0) return std::nullopt;
    return next_;
}

bool TimerSchedule::take_due_tick(TimePoint now) {
    if (period_ms_ <= 0 || now < next_) return false;
    next_ += period();
    if (next_ + k_catch_up < now) next_ = now + period();
    return true;
}
