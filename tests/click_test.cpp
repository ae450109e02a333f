// The click handler's mouse-mode toggle with the run state put aside and back, and the double click.
#include <gtest/gtest.h>

#include "fake_runtime.hpp"
#include "form_state.hpp"
#include "kalvendroth.hpp"

namespace {

// Each row gives the fields before the click in the order nm, m, mm, n, m1, mm1, n1, then nm after
// it, then the other six fields as expected after it.
struct ClickRow {
    const char* name;
    Value nm;
    Value m, mm, n;     // the run state at the click
    Value m1, mm1, n1;  // the saved run state at the click
    Value nm_after;
    Value m_after, mm_after, n_after, m1_after, mm1_after, n1_after;
};

// Per the rows, an nm of E or 0 becomes 1 and m, mm, n are copied into m1, mm1, n1. An nm of 1
// becomes 0 and m1, mm1, n1 are copied back: in "click from hand mode restores", m, mm, n go from
// 0, 0, 0 to the saved 0, 1, 1.
const ClickRow clicks[] = {
    {"first click saves the run state", E, 0, 1, 1, E, E, E, 1, 0, 1, 1, 0, 1, 1},
    {"first click saves empty values as empty", E, E, E, 1, E, E, E, 1, E, E, 1, E, E, 1},
    {"click from speed mode 0 saves", 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1},
    {"click from hand mode restores", 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1},
    {"restoring empty values gives empties", 1, 0, 0, 2, E, E, E, 0, E, E, E, E, E, E},
    {"a pending command comes back pending", 1, 0, 0, 0, 0, 1, 3, 0, 0, 1, 3, 0, 1, 3},
};

TEST(Click, TogglesTheMouseModeAndSavesOrRestoresTheRunState) {
    for (const auto& row : clicks) {
        SCOPED_TRACE(row.name);
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        form.nm = variant_of(row.nm);
        form.m = variant_of(row.m);
        form.mm = variant_of(row.mm);
        form.n = variant_of(row.n);
        form.m1 = variant_of(row.m1);
        form.mm1 = variant_of(row.mm1);
        form.n1 = variant_of(row.n1);
        // l and XYold get values that no row mentions, so the checks below show that the click
        // leaves them as they were.
        form.l = 7;
        form.XYold = Variant::single(2.5f);
        form.on_click();
        EXPECT_TRUE(holds(form.nm, row.nm_after)) << form.nm.describe();
        EXPECT_TRUE(holds(form.m, row.m_after)) << form.m.describe();
        EXPECT_TRUE(holds(form.mm, row.mm_after)) << form.mm.describe();
        EXPECT_TRUE(holds(form.n, row.n_after)) << form.n.describe();
        EXPECT_TRUE(holds(form.m1, row.m1_after)) << form.m1.describe();
        EXPECT_TRUE(holds(form.mm1, row.mm1_after)) << form.mm1.describe();
        EXPECT_TRUE(holds(form.n1, row.n1_after)) << form.n1.describe();
        EXPECT_TRUE(holds(form.l, 7));
        EXPECT_TRUE(form.XYold.same_as(Variant::single(2.5f)));
        // The click must also leave runtime.periods empty.
        EXPECT_TRUE(runtime.periods.empty());
    }
}

// From the start values: each step is a tick, a key, a click or a hand movement;
// the slots shown by the ticks tell what the cycle did.
struct Step {
    // a holds a key's character code or a movement's x, and b holds a movement's y.
    enum Kind { Tick, Key, Click, Move } kind;
    float a = 0, b = 0;
};
constexpr Step tick{Step::Tick};
constexpr Step click{Step::Click};
constexpr Step key(char c) { return {Step::Key, static_cast<float>(c)}; }
constexpr Step move(float x, float y) { return {Step::Move, x, y}; }

struct ScenarioRow {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> slots;
};

// Each scenario starts a new form with on_activate and compares runtime.shown with slots, in
// order. In "two clicks change nothing", the three ticks show 2, 3, 4 with both clicks between the
// first two.
TEST(Click, HandModeTurnsTheCycleAndLeavingItPutsTheRunBack) {
    const ScenarioRow rows[] = {
        {"two clicks change nothing", {tick, click, click, tick, tick}, {2, 3, 4}},
        {"a backward run goes on in hand mode until a movement", {key('-'), tick, click, tick, tick}, {23, 22, 21}},
        {"forward run, a hand step stops it, leaving runs forward again",
         {key(','), tick, click, move(1, 1), tick, tick, click, tick},
         {3, 3, 3, 4}},
        {"stopped at the click is stopped again, even if a key ran it",
         {key('.'), tick, click, key(','), tick, tick, click, tick, tick},
         {2, 4, 5, 5, 5}},
        {"a pending run forward is carried out again after leaving",
         {tick, key(','), click, tick, tick, click, tick},
         {2, 4, 5, 7}},
        {"hand movements step forward and back",
         {key('.'), tick, click, move(1, 1), tick, move(2, 1), tick, move(1, 2), tick, move(0, 1), tick, tick},
         {2, 3, 4, 5, 4, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        form.on_activate();
        for (const Step& step : row.steps) {
            switch (step.kind) {
            case Step::Tick: form.on_tick(); break;
            case Step::Key: {
                // on_key_press takes the code by reference, so it needs a local of the handler's
                // type. The char was stored as a float in Step.
                auto code = static_cast<std::int16_t>(step.a);
                form.on_key_press(code);
                break;
            }
            case Step::Click: form.on_click(); break;
            case Step::Move: {
                // on_mouse_move takes x and y by reference, so they are copied out of the step;
                // button and shift are 0.
                float x = step.a, y = step.b;
                form.on_mouse_move(0, 0, x, y);
                break;
            }
            }
        }
        EXPECT_EQ(runtime.shown, row.slots);
    }
}

TEST(DoubleClick, EndsTheProgramInEitherMouseMode) {
    // E, 0 and 1 are the values of nm that the click rows start from, and a double click must end
    // the program from each of them.
    for (Value nm : {E, Value{0}, Value{1}}) {
        SCOPED_TRACE(show(nm));
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        form.nm = variant_of(nm);
        EXPECT_THROW(form.on_double_click(), ProgramEnd);
        EXPECT_TRUE(runtime.ended);
    }
}

TEST(DoubleClick, EndsAfterTheClickThatComesAheadOfIt) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    // The click ahead of the double click runs first and sets nm to 1, and ending the program
    // leaves nm at 1.
    form.on_click();
    EXPECT_THROW(form.on_double_click(), ProgramEnd);
    EXPECT_TRUE(holds(form.nm, 1));
}

}  // namespace
