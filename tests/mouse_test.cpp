// The mouse-movement handler: the period in speed mode, steps in hand mode.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_runtime.hpp"
#include "form_state.hpp"
#include "kalvendroth.hpp"

namespace {

// Button and shift default to 0; the handler takes them before the coordinates.
void move(Kalvendroth& form, float x, float y, std::int16_t button = 0, std::int16_t shift = 0) {
    form.on_mouse_move(button, shift, x, y);
}

struct PeriodRow {
    const char* name;
    float x, y;
    std::int32_t period;
};

// The largest float below 25, so 10 times it lies just under 250.
const float below_25 = std::nextafter(25.0f, 0.0f);

// The rows fit period = x·y/500 + 1, rounded half to even. For example, 250 gives 1.5 and rounds
// to 2, 750 gives 2.5 and rounds to 2, -1250 gives -1.5 and rounds to -2, and 1000·1000 gives
// 2001.
const PeriodRow periods[] = {
    {"inner area's top-left", 0.0f, 0.0f, 1},
    {"inner area's bottom-right pixel", 14.94f, 14.9f, 1},
    {"the far corner of the scale", 14.955f, 14.925f, 1},
    {"product 250: value 1.5 rounds to 2", 10.0f, 25.0f, 2},
    {"product 750: value 2.5 rounds to 2", 10.0f, 75.0f, 2},
    {"product -250: value 0.5 rounds to 0", -10.0f, 25.0f, 0},
    {"product -750: value -0.5 rounds to 0", -30.0f, 25.0f, 0},
    {"product -1250: value -1.5 rounds to -2", -50.0f, 25.0f, -2},
    {"product just below 250 stays 1 in double precision", 10.0f, below_25, 1},
    {"far outside", 1000.0f, 1000.0f, 2001},
};

// One move in speed mode gives exactly one period, and XYold holds x + y as a single.
TEST(MouseMove, SpeedModeSetsThePeriodFromXTimesY) {
    for (const auto& row : periods) {
        SCOPED_TRACE(row.name);
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        form.n = 3;
        move(form, row.x, row.y);
        EXPECT_EQ(runtime.periods, std::vector<std::int32_t>{row.period});
        EXPECT_TRUE(holds(form.n, 3));  // speed mode never touches the command
        EXPECT_TRUE(form.XYold.same_as(Variant::single(row.x + row.y)));
    }
}

// 1e7 · 1e7 / 500 + 1 is about 2e11, beyond 32 bits. The error comes before any period is set or
// XYold is changed.
TEST(MouseMove, APeriodBeyondThirtyTwoBitsRaisesAndKeepsXYold) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.XYold = Variant::single(1.5f);
    EXPECT_THROW(move(form, 1.0e7f, 1.0e7f), RuntimeError);
    EXPECT_TRUE(runtime.periods.empty());
    EXPECT_TRUE(form.XYold.same_as(Variant::single(1.5f)));
}

struct HandRow {
    const char* name;
    std::optional<float> xy_old;  // nullopt: empty
    float x, y;
    int n_after;
};

// The new x + y is compared with XYold: at least as great sets n to 2, smaller sets -2. An empty
// XYold compares as 0.
const HandRow hand_moves[] = {
    {"a greater sum steps forward", 5.0f, 3.0f, 3.0f, 2},
    {"an equal sum steps forward", 6.0f, 3.0f, 3.0f, 2},
    {"a smaller sum steps back", 7.0f, 3.0f, 3.0f, -2},
    {"empty XYold counts as 0: zero steps forward", std::nullopt, 0.0f, 0.0f, 2},
    {"empty XYold counts as 0: positive steps forward", std::nullopt, 0.5f, 0.0f, 2},
    {"empty XYold counts as 0: negative steps back", std::nullopt, -0.03f, 0.0f, -2},
};

// nm = 1 selects hand mode.
TEST(MouseMove, HandModeStepsByTheChangeOfXPlusY) {
    for (const auto& row : hand_moves) {
        SCOPED_TRACE(row.name);
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        form.nm = 1;
        if (row.xy_old) form.XYold = Variant::single(*row.xy_old);
        move(form, row.x, row.y);
        EXPECT_TRUE(holds(form.n, row.n_after)) << form.n.describe();
        EXPECT_TRUE(form.XYold.same_as(Variant::single(row.x + row.y)));
        EXPECT_TRUE(runtime.periods.empty());  // hand mode never touches the period
    }
}

// The second move of each pair compares with the first, so hand mode's comparison is covered too.
// Both nm values are tried.
TEST(MouseMove, ButtonsAndShiftKeysMakeNoDifference) {
    for (std::int16_t nm : {std::int16_t{0}, std::int16_t{1}}) {
        FakeRuntime plain_runtime, held_runtime;
        Kalvendroth plain{plain_runtime}, held{held_runtime};
        plain.nm = held.nm = Variant::integer(nm);
        move(plain, 20.0f, 30.0f);
        move(held, 20.0f, 30.0f, 1 | 2, 1 | 2 | 4);
        move(plain, 10.0f, 30.0f);
        move(held, 10.0f, 30.0f, 4, 1);
        EXPECT_EQ(plain_runtime.periods, held_runtime.periods);
        EXPECT_TRUE(plain.n.same_as(held.n));
        EXPECT_TRUE(plain.XYold.same_as(held.XYold));
    }
}

// The speed move leaves XYold 16 and a period of 64/500 + 1, rounded to 1. After the click, sum 15
// is smaller, so n is -2.
TEST(MouseMove, HandModeComparesWithTheLastMovementBeforeTheClick) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.on_activate();
    move(form, 8.0f, 8.0f);  // speed mode
    form.on_click();
    move(form, 7.0f, 8.0f);
    EXPECT_TRUE(holds(form.n, -2));
    EXPECT_EQ(runtime.periods, std::vector<std::int32_t>{1});
}

// Each move overwrites n, so only the last one decides: its sum 2.5 is below 3. After the tick, l
// and n are 0 and slot 1 shows.
TEST(MouseMove, OnlyTheLastOfSeveralHandMovementsBeforeATickCounts) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.on_activate();
    form.on_tick();  // phase 1
    form.on_click();
    move(form, 1.0f, 1.0f);
    move(form, 2.0f, 1.0f);
    move(form, 1.5f, 1.0f);  // back
    form.on_tick();
    EXPECT_TRUE(holds(form.l, 0));
    EXPECT_TRUE(holds(form.n, 0));
    EXPECT_EQ(runtime.shown.back(), 1);
}

// max + max overflows float, and the error leaves both n and the empty XYold as they were.
TEST(MouseMove, AnOverflowingHandSumRaisesAndKeepsTheCommand) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.nm = 1;
    form.n = 1;
    float big = std::numeric_limits<float>::max();
    EXPECT_THROW(move(form, big, big), RuntimeError);
    EXPECT_TRUE(holds(form.n, 1));
    EXPECT_TRUE(form.XYold.is_empty());
}

}  // namespace
