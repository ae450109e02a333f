// A reference of the form written from what each event does to its variables, in plain integers with empty explicit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "form_rules.hpp"

namespace storm {

// The motion command and the run flags, taken together.
struct RunState {
    Slot n, m, mm;
    friend bool operator==(const RunState&, const RunState&) = default;
};

// What a tick does from one run state: the frames it moves the phase, forward or back
// (none: the phase is left as it is, an empty one included), and the run state it leaves.
struct TickRow {
    RunState before;
    std::optional<int> move;
    RunState after;
};

// One row for each run state that a tick can find once the start values are set.
std::span<const TickRow> tick_table();

// What the form should hold after each event. It shares no code with the form, so a
// storm that compares the two catches a wrong move, not only a broken invariant.
class FormModel {
public:
    // `table` stands in for the tick's table, for a reference with a planted misreading.
    explicit FormModel(std::span<const TickRow> table = tick_table()) : table_(table) {}
    virtual ~FormModel() = default;

    virtual void tick();
    void key(std::int16_t code);
    void move(float x, float y);
    void click();
    // The start-up copied the picture of this slot and yields.
    void copied(int slot);
    // The start-up finished: the start values.
    void start_values();

    Slot l, m, mm, n, m1, mm1, n1, nm;
    std::optional<float> xy_old;
    bool started = false;  // n 1, hl 0, v1 23, v2 24 written
    int filled = 0;        // slots 1..filled hold their pictures

    // What the runtime should have seen.
    long pictures_shown = 0;
    int last_shown = -1;  // frame number, 0 for no picture
    long periods_set = 0;
    std::int32_t last_period = 0;

private:
    const TickRow& row_for(const RunState& state) const;

    std::span<const TickRow> table_;
};

// Round to nearest, halves to even, as the timer period is rounded.
std::int64_t round_half_even(double value);

}  // namespace storm
