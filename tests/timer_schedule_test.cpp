// Timer1's schedule on a clock the test moves.
#include <gtest/gtest.h>

#include "timer_schedule.hpp"

namespace {

using namespace std::chrono_literals;
using TimePoint = TimerSchedule::TimePoint;
using Duration = TimePoint::duration;

// The moment the form is created; any point will do, so not the clock's epoch.
const TimePoint created = TimePoint{} + 1000h;

// Takes every tick due at `now`, as the runtime's loop does, and counts them.
int take_due_ticks(TimerSchedule& schedule, TimePoint now) {
    int ticks = 0;
    while (schedule.take_due_tick(now)) {
        if (++ticks == 1'000'000) {
            ADD_FAILURE() << "ticks never stop being due";
            break;
        }
    }
    return ticks;
}

TEST(TimerSchedule, FirstTickIsDueHalfASecondAfterCreation) {
    TimerSchedule schedule(created);
    EXPECT_EQ(schedule.period_ms(), 500);
    EXPECT_EQ(schedule.next_due(), created + 500ms);
}

struct DueRow {
    const char* name;
    Duration since_deadline;
    bool due;
};

TEST(TimerSchedule, TickIsDueFromItsDeadlineOn) {
    const DueRow rows[] = {
        {"at creation", -500ms, false}, {"a millisecond early", -1ms, false}, {"a nanosecond early", -1ns, false},
        {"at the deadline", 0ns, true}, {"a little late", 30ms, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TimerSchedule schedule(created);
        EXPECT_EQ(schedule.take_due_tick(created + 500ms + row.since_deadline), row.due);
    }
}

TEST(TimerSchedule, TicksKeepToTheirGridWhenTakenLate) {
    TimerSchedule schedule(created);
    EXPECT_TRUE(schedule.take_due_tick(created + 530ms));
    EXPECT_EQ(schedule.next_due(), created + 1000ms);
    EXPECT_FALSE(schedule.take_due_tick(created + 999ms));
    EXPECT_TRUE(schedule.take_due_tick(created + 1000ms));
    EXPECT_EQ(schedule.next_due(), created + 1500ms);
}

struct PeriodWriteRow {
    const char* name;
    Duration written_at;  // after creation
    std::int32_t period_ms;
};

TEST(TimerSchedule, PeriodWriteStartsAnewFromNow) {
    const PeriodWriteRow rows[] = {
        {"a shorter period", 100ms, 20},
        {"a longer period just before the start tick", 499ms, 1000},
        {"the same period", 300ms, 500},
        {"a millisecond", 0ms, 1},
        {"after the start tick was missed", 700ms, 50},
        {"the largest period", 10ms, INT32_MAX},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TimerSchedule schedule(created);
        TimePoint now = created + row.written_at;
        schedule.set_period(row.period_ms, now);
        TimePoint due = now + std::chrono::milliseconds{row.period_ms};
        EXPECT_EQ(schedule.period_ms(), row.period_ms);
        EXPECT_EQ(schedule.next_due(), due);
        EXPECT_FALSE(schedule.take_due_tick(due - 1ns));
        EXPECT_TRUE(schedule.take_due_tick(due));
    }
}

TEST(TimerSchedule, PeriodWriteInsideACatchUpRunStartsAnewFromNow) {
    TimerSchedule schedule(created);
    schedule.set_period(1, created);
    TimePoint now = created + 1ms + 50ms;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(schedule.take_due_tick(now));
    schedule.set_period(20, now);  // as a tick's handler would
    EXPECT_FALSE(schedule.take_due_tick(now));
    EXPECT_EQ(schedule.next_due(), now + 20ms);
}

TEST(TimerSchedule, PeriodOfZeroOrLessStopsTheTicksUntilAPositiveOne) {
    for (std::int32_t stop : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(stop);
        TimerSchedule schedule(created);
        schedule.set_period(stop, created + 100ms);
        EXPECT_EQ(schedule.period_ms(), stop);
        EXPECT_EQ(schedule.next_due(), std::nullopt);
        EXPECT_FALSE(schedule.take_due_tick(created + 500ms));
        EXPECT_FALSE(schedule.take_due_tick(created + 1h));

        // The stopped timer's old deadline is long past; the new period counts from now.
        TimePoint restart = created + 2h;
        schedule.set_period(5, restart);
        EXPECT_EQ(schedule.next_due(), restart + 5ms);
        EXPECT_FALSE(schedule.take_due_tick(restart));
        EXPECT_EQ(take_due_ticks(schedule, restart + 5ms), 1);
    }
}

TEST(TimerSchedule, StoppingInsideACatchUpRunEndsIt) {
    TimerSchedule schedule(created);
    schedule.set_period(1, created);
    TimePoint now = created + 1ms + 50ms;
    ASSERT_TRUE(schedule.take_due_tick(now));
    schedule.set_period(0, now);
    EXPECT_FALSE(schedule.take_due_tick(now));
}

struct LateRow {
    const char* name;
    std::int32_t period_ms;
    Duration late;      // how long after the first due tick the ticks are taken
    int ticks;          // taken at that moment
    Duration next_due;  // after the first due tick
};

// A tick is delivered late; the ticks missed behind it by up to 100 ms come at once and
// the grid goes on, later than that the grid starts afresh one period from now.
TEST(TimerSchedule, CatchesUpAfterAShortStallAndStartsAfreshAfterALongOne) {
    const LateRow rows[] = {
        {"on time", 10, 0ms, 1, 10ms},
        {"1 ms period, 50 ms late", 1, 50ms, 51, 51ms},
        {"10 ms period, 95 ms late", 10, 95ms, 10, 100ms},
        {"period longer than the delay", 500, 30ms, 1, 500ms},
        {"10 ms period, the last tick exactly 100 ms late", 10, 110ms, 12, 120ms},
        {"10 ms period, the next tick just over 100 ms late", 10, 110ms + 1ns, 1, 120ms + 1ns},
        {"1 ms period, the last tick exactly 100 ms late", 1, 101ms, 102, 102ms},
        {"1 ms period, the next tick just over 100 ms late", 1, 101ms + 1ns, 1, 102ms + 1ns},
        {"500 ms period, the second tick exactly 100 ms late", 500, 600ms, 2, 1000ms},
        {"500 ms period, the second tick just over 100 ms late", 500, 600ms + 1ns, 1, 1100ms + 1ns},
        {"10 ms period, a five-second stall", 10, 5s, 1, 5010ms},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TimerSchedule schedule(created);
        schedule.set_period(row.period_ms, created);
        TimePoint first = created + std::chrono::milliseconds{row.period_ms};
        TimePoint now = first + row.late;
        EXPECT_EQ(take_due_ticks(schedule, now), row.ticks);
        ASSERT_EQ(schedule.next_due(), first + row.next_due);

        // Then one tick a period, on from there.
        TimePoint next = first + row.next_due;
        EXPECT_EQ(take_due_ticks(schedule, next - 1ns), 0);
        EXPECT_EQ(take_due_ticks(schedule, next), 1);
        EXPECT_EQ(schedule.next_due(), next + std::chrono::milliseconds{row.period_ms});
    }
}

}  // namespace
