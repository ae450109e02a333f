// The start-up handler: filling the frame table, the start values, and events at its yields.
#include <gtest/gtest.h>

#include "fake_runtime.hpp"
#include "form_state.hpp"
#include "kalvendroth.hpp"

namespace {

// runtime is declared first, so it exists when form is built on it; the constructor then attaches
// the form so the fake delivers events to it.
struct Form {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    Form() { runtime.attach(form); }
};

// on_activate writes these four values only once all 24 slots are filled, so the tests use them to
// tell whether a start-up reached its end.
void expect_start_values(const Kalvendroth& form) {
    EXPECT_TRUE(holds(form.n, 1));
    EXPECT_TRUE(holds(form.hl, 0));
    EXPECT_TRUE(holds(form.v1, 23));
    EXPECT_TRUE(holds(form.v2, 24));
}

TEST(StartUp, FillsTheTableAndWritesTheStartValues) {
    Form f;
    f.form.on_activate();
    // Slot 0 stays null and slot i holds picture i for 1..24. That means 24 yields, one per copy,
    // and start-up itself shows no picture.
    EXPECT_EQ(f.form.frames[0], nullptr);
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(f.form.frames[static_cast<std::size_t>(i)], f.runtime.picture(i)) << i;
    expect_start_values(f.form);
    for (const Variant* v :
         {&f.form.l, &f.form.m, &f.form.mm, &f.form.m1, &f.form.mm1, &f.form.n1, &f.form.nm, &f.form.XYold})
        EXPECT_TRUE(v->is_empty());
    EXPECT_EQ(f.runtime.yields, 24);
    EXPECT_TRUE(f.runtime.shown.empty());
}

TEST(StartUp, YieldsAfterEachCopyWithTheStartValuesStillEmpty) {
    Form f;
    for (int k = 1; k <= 24; ++k) {
        // At the k-th yield slot k is already filled and slot k+1 is not, so each yield comes
        // right after its copy and before any start value.
        f.runtime.at_yield(k, [&f, k](FormEvents&) {
            EXPECT_NE(f.form.frames[static_cast<std::size_t>(k)], nullptr) << k;
            if (k < 24) {
                EXPECT_EQ(f.form.frames[static_cast<std::size_t>(k + 1)], nullptr) << k;
            }
            EXPECT_TRUE(f.form.n.is_empty());
            EXPECT_TRUE(f.form.v2.is_empty());
        });
    }
    f.form.on_activate();
    EXPECT_EQ(f.runtime.yields, 24);
}

TEST(StartUp, ATickAtAnyYieldShowsFrameOneAndMovesNothing) {
    for (int k = 1; k <= 24; ++k) {
        SCOPED_TRACE(k);
        Form f;
        // The tick shows frame 1 because an empty l counts as phase 0. It moves nothing because n
        // is still empty, which leaves l, m and mm empty.
        f.runtime.at_yield(k, event::tick());
        f.form.on_activate();
        EXPECT_EQ(f.runtime.shown, std::vector<int>{1});
        EXPECT_TRUE(f.form.l.is_empty());
        EXPECT_TRUE(f.form.m.is_empty());
        EXPECT_TRUE(f.form.mm.is_empty());
        expect_start_values(f.form);
    }
}

TEST(StartUp, TheStartValuesReplaceACommandKeyGivenAtAYield) {
    // Each of these keys stores a one-shot command in n, and the start values written at the end
    // overwrite it with n = 1.
    for (std::int16_t key : {std::int16_t{','}, std::int16_t{'-'}, std::int16_t{'.'}, std::int16_t{'/'}}) {
        SCOPED_TRACE(key);
        Form f;
        f.runtime.at_yield(3, event::key(key));
        f.form.on_activate();
        expect_start_values(f.form);
    }
}

TEST(StartUp, ACommandWaitsForTheStartValuesWhenATickComesFirst) {
    Form f;
    // The tick at yield 5 finds '-' pending before the start values, so it only shows frame 1. The
    // start values then replace '-' by run, so the next tick moves forward to frame 2 instead of
    // back.
    f.runtime.at_yield(3, event::key('-'));
    f.runtime.at_yield(5, event::tick());
    f.form.on_activate();
    EXPECT_EQ(f.runtime.shown, std::vector<int>{1});
    EXPECT_TRUE(f.form.l.is_empty());
    expect_start_values(f.form);
    f.form.on_tick();
    EXPECT_EQ(f.runtime.shown.back(), 2);  // the start-up run, not the replaced command
}

TEST(StartUp, AHandModeStepAtAYieldAlsoWaits) {
    Form f;
    // The click enters hand mode and the move stores a step in n; like a key command, that step
    // waits, and the tick at yield 4 moves nothing.
    f.runtime.at_yield(2, event::click());
    f.runtime.at_yield(2, event::move(1.0f, 1.0f));
    f.runtime.at_yield(4, event::tick());
    f.form.on_activate();
    EXPECT_EQ(f.runtime.shown, std::vector<int>{1});
    expect_start_values(f.form);
}

TEST(StartUp, AClickAtAYieldPutsAsideTheEmptyRunStateAndTheNextClickRestoresIt) {
    Form f;
    // The click saves the still-empty n, m and mm and sets nm to 1. With n = 1, the two ticks move
    // l from empty to 1, then 2, showing frames 2 and 3. The second click restores the empty run
    // state, so the next three ticks stay on frame 3.
    f.runtime.at_yield(7, event::click());
    f.form.on_activate();
    EXPECT_TRUE(holds(f.form.nm, 1));
    EXPECT_TRUE(f.form.n1.is_empty());

    f.form.on_tick();  // hand mode, no movement yet: the start-up run goes on
    f.form.on_tick();
    EXPECT_TRUE(holds(f.form.l, 2));

    f.form.on_click();
    EXPECT_TRUE(holds(f.form.nm, 0));
    EXPECT_TRUE(f.form.n.is_empty());
    EXPECT_TRUE(f.form.m.is_empty());
    EXPECT_TRUE(f.form.mm.is_empty());
    for (int i = 0; i < 3; ++i) f.form.on_tick();
    EXPECT_EQ(f.runtime.shown, (std::vector<int>{2, 3, 3, 3, 3}));
}

TEST(StartUp, EscAtAYieldEndsBeforeTheStartValues) {
    Form f;
    // Esc (27) at yield 10 throws ProgramEnd out of on_activate, so exactly 10 yields happen and
    // the start values are never written.
    f.runtime.at_yield(10, event::key(27));
    EXPECT_THROW(f.form.on_activate(), ProgramEnd);
    EXPECT_TRUE(f.runtime.ended);
    EXPECT_EQ(f.runtime.yields, 10);
    EXPECT_TRUE(f.form.n.is_empty());
    EXPECT_TRUE(f.form.v2.is_empty());
}

TEST(StartUp, AFailingImageControlStopsTheCopyAndLeavesTheStartValuesUnwritten) {
    Form f;
    // The copy of slot 6 throws, so slot 5 is the last filled and its yield is the last. The error
    // leaves on_activate before the start values.
    f.runtime.failing_image = 6;
    EXPECT_THROW(f.form.on_activate(), RuntimeError);
    EXPECT_EQ(f.form.frames[5], f.runtime.picture(5));
    EXPECT_EQ(f.form.frames[6], nullptr);
    EXPECT_EQ(f.runtime.yields, 5);
    EXPECT_TRUE(f.form.n.is_empty());
}

// The run flags and command set between two activations, and the phase one tick should leave after
// starting from l = 10.
struct RerunRow {
    const char* name;
    Value m, mm, n;
    int l_after_tick;
};

TEST(StartUp, RunningAgainRunsTheCycleFromWhereItIs) {
    // A second activation writes n = 1 but keeps l, m and mm. With (0,0) the run goes forward to
    // 11, with (1,0) it stays backward to 9, and with (0,1) the pending step 2 becomes run, giving
    // 11.
    const RerunRow rows[] = {
        {"stopped runs forward", 0, 0, 0, 11},
        {"a backward run stays backward", 1, 0, 1, 9},
        {"a pending step is replaced by run", 0, 1, 2, 11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Form f;
        f.form.on_activate();
        f.form.l = 10;
        f.form.m = variant_of(row.m);
        f.form.mm = variant_of(row.mm);
        f.form.n = variant_of(row.n);
        f.form.on_activate();
        expect_start_values(f.form);
        EXPECT_TRUE(holds(f.form.l, 10));
        f.form.on_tick();
        EXPECT_TRUE(holds(f.form.l, row.l_after_tick)) << f.form.l.describe();
    }
}

TEST(StartUp, RunningAgainInsideItsOwnYieldCompletesBothRuns) {
    Form f;
    // The activation at yield 5 runs a whole nested start-up of 24 yields. The outer one then
    // finishes its remaining 19, so 5 + 24 + 19 = 48.
    f.runtime.at_yield(5, event::activate());
    f.form.on_activate();
    EXPECT_EQ(f.runtime.yields, 48);
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(f.form.frames[static_cast<std::size_t>(i)], f.runtime.picture(i));
    expect_start_values(f.form);
}

}  // namespace
