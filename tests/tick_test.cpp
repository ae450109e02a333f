// One tick of the timer: the motion command carried out on the phase, and the frame shown.
#include <gtest/gtest.h>

#include "fake_runtime.hpp"
#include "form_state.hpp"
#include "kalvendroth.hpp"

namespace {

// A form whose start-up handler has run with no events at its yields.
struct Started {
    FakeRuntime runtime;
    Kalvendroth form{runtime};

    Started() {
        runtime.attach(form);
        form.on_activate();
    }

    void set(Value l, Value m, Value mm, Value n) {
        form.l = variant_of(l);
        form.m = variant_of(m);
        form.mm = variant_of(mm);
        form.n = variant_of(n);
    }

    int tick() {
        form.on_tick();
        return runtime.shown.back();
    }
};

struct TickRow {
    Value n, m, mm;
    int l_after;
    Value m_after, mm_after, n_after;
};

// One tick from phase 5, by the values at its start.
const TickRow one_tick[] = {
    // no command, and the runs
    {E, E, E, 5, E, E, E},
    {1, E, E, 6, E, E, 1},
    {1, 0, 0, 6, 0, 0, 1},
    {1, 0, 1, 6, 0, 1, 1},
    {1, 1, 0, 4, 1, 0, 1},
    {0, 0, 0, 5, 0, 0, 0},
    // run backward and run forward, from each flag pair that occurs
    {-1, E, E, 3, 1, 0, 1},
    {-1, 0, 0, 3, 1, 0, 1},
    {-1, 1, 0, 3, 1, 0, 1},
    {-1, 0, 1, 3, 1, 0, 1},
    {3, E, E, 7, 0, 1, 1},
    {3, 0, 0, 7, 0, 1, 1},
    {3, 1, 0, 7, 0, 1, 1},
    {3, 0, 1, 7, 0, 1, 1},
    // steps move one frame from a standstill or the start-up run, and stop a run in place
    {-2, E, E, 4, 0, 0, 0},
    {-2, 0, 0, 4, 0, 0, 0},
    {-2, 1, 0, 5, 0, 0, 0},
    {-2, 0, 1, 5, 0, 0, 0},
    {2, E, E, 6, 0, 0, 0},
    {2, 0, 0, 6, 0, 0, 0},
    {2, 1, 0, 5, 0, 0, 0},
    {2, 0, 1, 5, 0, 0, 0},
};

TEST(Tick, CarriesOutEachCommandByTheFlagsItFinds) {
    for (const auto& row : one_tick) {
        SCOPED_TRACE("n " + show(row.n) + ", m " + show(row.m) + ", mm " + show(row.mm));
        Started s;
        s.set(5, row.m, row.mm, row.n);
        int shown = s.tick();
        EXPECT_TRUE(holds(s.form.l, row.l_after)) << s.form.l.describe();
        EXPECT_TRUE(holds(s.form.m, row.m_after)) << s.form.m.describe();
        EXPECT_TRUE(holds(s.form.mm, row.mm_after)) << s.form.mm.describe();
        EXPECT_TRUE(holds(s.form.n, row.n_after)) << s.form.n.describe();
        EXPECT_EQ(shown, row.l_after + 1);
    }
}

struct WorkedRow {
    Value command;  // stored in n before the tick, or E for none
    int l;
    Value m, mm, n;
    int slot;
};

TEST(Tick, PlaysTheWorkedExampleFromTheStartValues) {
    const WorkedRow rows[] = {
        {E, 1, E, E, 1, 2},   //
        {E, 2, E, E, 1, 3},   //
        {3, 4, 0, 1, 1, 5},   // run forward
        {E, 5, 0, 1, 1, 6},   //
        {-2, 5, 0, 0, 0, 6},  // step back stops the run in place
        {-2, 4, 0, 0, 0, 5},  // step back
        {2, 5, 0, 0, 0, 6},   // step forward
        {-1, 3, 1, 0, 1, 4},  // run backward
        {E, 2, 1, 0, 1, 3},   //
        {2, 2, 0, 0, 0, 3},   // step forward stops the run in place
        {2, 3, 0, 0, 0, 4},   // step forward
    };
    Started s;
    int row_number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + std::to_string(++row_number));
        if (row.command) s.form.n = variant_of(row.command);
        EXPECT_EQ(s.tick(), row.slot);
        EXPECT_TRUE(holds(s.form.l, row.l)) << s.form.l.describe();
        EXPECT_TRUE(holds(s.form.m, row.m)) << s.form.m.describe();
        EXPECT_TRUE(holds(s.form.mm, row.mm)) << s.form.mm.describe();
        EXPECT_TRUE(holds(s.form.n, row.n)) << s.form.n.describe();
    }
}

struct WrapRow {
    const char* name;
    Value l, m, mm, n;
    int l_after;
};

TEST(Tick, WrapsAroundTheRing) {
    const WrapRow rows[] = {
        {"forward run from 23", 23, 0, 1, 1, 0},     {"backward run from 0", 0, 1, 0, 1, 23},
        {"run backward at 1", 1, E, E, -1, 23},      {"run backward at 0", 0, 0, 0, -1, 22},
        {"run forward at 22", 22, 0, 0, 3, 0},       {"run forward at 23", 23, 1, 0, 3, 1},
        {"step back stopped at 0", 0, 0, 0, -2, 23}, {"step forward stopped at 23", 23, 0, 0, 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Started s;
        s.set(row.l, row.m, row.mm, row.n);
        EXPECT_EQ(s.tick(), row.l_after + 1);
        EXPECT_TRUE(holds(s.form.l, row.l_after)) << s.form.l.describe();
    }
}

TEST(Tick, FirstTickAfterStartUpMovesTheEmptyPhaseToOne) {
    Started s;
    EXPECT_TRUE(s.form.l.is_empty());
    EXPECT_EQ(s.tick(), 2);
    EXPECT_TRUE(holds(s.form.l, 1));
    EXPECT_TRUE(s.form.m.is_empty());
    EXPECT_TRUE(s.form.mm.is_empty());
    EXPECT_TRUE(holds(s.form.n, 1));
}

TEST(Tick, TwentyFourTicksOfTheStartUpRunComeBackToFrameOne) {
    Started s;
    std::vector<int> shown;
    for (int i = 0; i < 24; ++i) shown.push_back(s.tick());
    std::vector<int> expected;
    for (int i = 2; i <= 24; ++i) expected.push_back(i);
    expected.push_back(1);
    EXPECT_EQ(shown, expected);
}

TEST(Tick, WhileStoppedShowsTheSamePictureEveryTick) {
    Started s;
    s.set(7, 0, 0, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.tick(), 8);
    EXPECT_TRUE(holds(s.form.l, 7));
    EXPECT_TRUE(holds(s.form.n, 0));
    EXPECT_EQ(s.runtime.shown.size(), 3u);
}

TEST(Tick, OnlyTheLastCommandBeforeATickCounts) {
    Started s;
    s.set(4, 0, 1, 1);  // forward run
    s.form.n = 3;
    s.form.n = -2;
    EXPECT_EQ(s.tick(), 5);  // stopped in place
    EXPECT_TRUE(holds(s.form.n, 0));
}

TEST(Tick, TheSameStepGivenAgainAfterStoppingARunMovesOneFrame) {
    Started s;
    s.set(4, 1, 0, 2);  // step forward during a backward run
    EXPECT_EQ(s.tick(), 5);
    s.form.n = 2;
    EXPECT_EQ(s.tick(), 6);
}

TEST(Tick, NoCommandRestoredAfterStartUpMovesNothingAndAStepMovesOneFrame) {
    Started s;
    s.set(9, E, E, E);
    EXPECT_EQ(s.tick(), 10);
    EXPECT_TRUE(holds(s.form.l, 9));
    s.form.n = -2;
    EXPECT_EQ(s.tick(), 9);
    EXPECT_TRUE(holds(s.form.n, 0));
}

TEST(Tick, SharesThePictureOfTheSlotShown) {
    Started s;
    s.tick();
    EXPECT_EQ(s.form.frames[2].get(), s.runtime.picture(2).get());
    EXPECT_EQ(s.form.frames[2].use_count(), 2);  // the image control and the slot
}

TEST(Tick, ASlotOutsideTheTableRaisesAndShowsNothing) {
    Started s;
    s.form.hl = 1;  // no handler stores it; the guard must hold all the same
    EXPECT_THROW(s.form.on_tick(), RuntimeError);
    EXPECT_TRUE(s.runtime.shown.empty());
    EXPECT_TRUE(holds(s.form.l, 1));  // the phase had moved before the error
}

TEST(Tick, BeforeStartUpShowsNoPicture) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.on_tick();
    EXPECT_EQ(runtime.shown, std::vector<int>{0});
    EXPECT_TRUE(form.l.is_empty());
}

}  // namespace
