// The key handler: six command characters, Esc, and everything else.
#include <gtest/gtest.h>

#include "fake_runtime.hpp"
#include "form_state.hpp"
#include "kalvendroth.hpp"

namespace {

// code is passed as the handler's 16-bit key code.
struct KeyRow {
    const char* name;
    std::int16_t code;
    Value n_after;  // from a pending step back (-2), or unchanged
};

// Every row starts from n = -2, so a key that sets nothing leaves -2, as does '/'. Unicode
// look-alikes of the command characters must leave -2 like any other key.
const KeyRow keys[] = {
    {"- runs backward", '-', -1},
    {"+ runs forward", '+', 3},
    {", runs forward", ',', 3},
    {"/ steps back", '/', -2},
    {"* steps forward", '*', 2},
    {". steps forward", '.', 2},
    {"a letter", 'a', -2},
    {"a digit", '5', -2},
    {"a space", ' ', -2},
    {"Enter", 13, -2},
    {"minus sign U+2212", static_cast<std::int16_t>(0x2212), -2},
    {"en dash U+2013", static_cast<std::int16_t>(0x2013), -2},
    {"fullwidth full stop U+FF0E", static_cast<std::int16_t>(0xFF0E), -2},
};

// A fresh form per row keeps the rows independent. The code is passed by reference and must come
// back unchanged.
TEST(KeyPress, SetsTheCommandOfItsCharacterAndLeavesTheCodeAlone) {
    for (const auto& row : keys) {
        SCOPED_TRACE(row.name);
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        form.n = -2;
        std::int16_t code = row.code;
        form.on_key_press(code);
        EXPECT_EQ(code, row.code);
        EXPECT_TRUE(holds(form.n, row.n_after)) << form.n.describe();
        EXPECT_FALSE(runtime.ended);
    }
}

// nm and m are set to 1 beforehand so a change to either would show.
TEST(KeyPress, TouchesNothingButTheCommand) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.nm = 1;
    form.m = 1;
    std::int16_t code = ',';
    form.on_key_press(code);
    EXPECT_TRUE(holds(form.nm, 1));
    EXPECT_TRUE(holds(form.m, 1));
    EXPECT_TRUE(form.l.is_empty());
    EXPECT_TRUE(runtime.periods.empty());
}

// With ',' pending, Esc throws ProgramEnd and marks the runtime ended, and n keeps the 3 the comma
// set.
TEST(KeyPress, EscEndsTheProgramWithACommandPending) {
    FakeRuntime runtime;
    Kalvendroth form{runtime};
    form.on_activate();
    std::int16_t comma = ',';
    form.on_key_press(comma);
    std::int16_t esc = 27;
    EXPECT_THROW(form.on_key_press(esc), ProgramEnd);
    EXPECT_TRUE(runtime.ended);
    EXPECT_TRUE(holds(form.n, 3));  // nothing written after the end
}

struct KeySequenceRow {
    const char* name;
    std::vector<std::vector<char>> keys_before_each_tick;
    std::vector<int> slots;
};

// From the start values: ticks with the keys typed before each, and the slots they show.
TEST(KeyPress, DrivesTheCycleThroughTheTicks) {
    // Each inner vector is typed before one tick, and slots lists what the ticks showed. For
    // example, in the backward row the start-up run shows 2 and 3, '-' goes to 1, the next tick
    // wraps to 24, and '.' holds 24.
    const KeySequenceRow rows[] = {
        {"comma runs two forward then one per tick", {{','}, {}, {}}, {3, 4, 5}},
        {"plus does the same", {{'+'}, {}, {}}, {3, 4, 5}},
        {"comma then slash in a forward run: only the step, in place", {{','}, {',', '/'}, {}}, {3, 3, 3}},
        {"comma again in its run moves two again", {{','}, {}, {','}}, {3, 4, 6}},
        {"dot steps one and stops, and again", {{'.'}, {'.'}, {}, {}}, {2, 3, 3, 3}},
        {"dot in a backward run stops in place", {{}, {}, {'-'}, {}, {'.'}, {}}, {2, 3, 1, 24, 24, 24}},
        {"slash from the start-up run steps back", {{}, {'/'}, {}}, {2, 1, 1}},
        {"the same key twice acts once", {{'.', '.'}, {}}, {2, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeRuntime runtime;
        Kalvendroth form{runtime};
        // Sets the start values before any key is typed.
        form.on_activate();
        for (const auto& typed : row.keys_before_each_tick) {
            for (char c : typed) {
                std::int16_t code = c;
                form.on_key_press(code);
            }
            form.on_tick();
        }
        // Compared whole, so the count of shown slots must match as well as their order.
        EXPECT_EQ(runtime.shown, row.slots);
    }
}

}  // namespace
