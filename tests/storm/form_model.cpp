// The reference of the form: the tick as a table of run states, the other events as what they store.
#include "form_model.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace storm {

namespace {

constexpr int cycle = 24;
constexpr Slot E = std::nullopt;
constexpr std::optional<int> stays = std::nullopt;

// Each run state, what a tick does to the phase from it, and the run state it leaves.
// clang-format off
constexpr TickRow tick_rows[] = {
    //  n   m  mm     move     n  m  mm
    // No command, and stopped: nothing moves.
    {{E, E, E},   stays,   {E, E, E}},
    {{0, 0, 0},   stays,   {0, 0, 0}},
    // Run: one frame forward, or one back during a backward run, and the run goes on.
    {{1, E, E},   +1,      {1, E, E}},
    {{1, 0, 0},   +1,      {1, 0, 0}},
    {{1, 0, 1},   +1,      {1, 0, 1}},
    {{1, 1, 0},   -1,      {1, 1, 0}},
    // Run backward: two frames back from any run state, then a backward run.
    {{-1, E, E},  -2,      {1, 1, 0}},
    {{-1, 0, 0},  -2,      {1, 1, 0}},
    {{-1, 0, 1},  -2,      {1, 1, 0}},
    {{-1, 1, 0},  -2,      {1, 1, 0}},
    // Run forward: two frames forward from any run state, then a forward run.
    {{3, E, E},   +2,      {1, 0, 1}},
    {{3, 0, 0},   +2,      {1, 0, 1}},
    {{3, 0, 1},   +2,      {1, 0, 1}},
    {{3, 1, 0},   +2,      {1, 0, 1}},
    // Step back: one frame back and stopped; during a forward or backward run, stopped in place.
    {{-2, E, E},  -1,      {0, 0, 0}},
    {{-2, 0, 0},  -1,      {0, 0, 0}},
    {{-2, 0, 1},  0,       {0, 0, 0}},
    {{-2, 1, 0},  0,       {0, 0, 0}},
    // Step forward: one frame forward and stopped; during a run, stopped in place.
    {{2, E, E},   +1,      {0, 0, 0}},
    {{2, 0, 0},   +1,      {0, 0, 0}},
    {{2, 0, 1},   0,       {0, 0, 0}},
    {{2, 1, 0},   0,       {0, 0, 0}},
};
// clang-format on

}  // namespace

std::span<const TickRow> tick_table() { return tick_rows; }

const TickRow& FormModel::row_for(const RunState& state) const {
    auto row = std::find_if(table_.begin(), table_.end(), [&](const TickRow& r) { return r.before == state; });
    // The storm checks the run state against the invariants before each tick, so a
    // missing row is a gap in the table, not in the form.
    if (row == table_.end())
        throw std::logic_error("the tick table has no row for n " + show(state.n) + ", m " + show(state.m) + ", mm " +
                               show(state.mm));
    return *row;
}

void FormModel::tick() {
    // A one-shot command given before the start values waits for them, which replace
    // it by run; until then nothing moves.
    if (started || !is_one_shot(n)) {
        const TickRow& row = row_for({n, m, mm});
        if (row.move) l = (value(l) + cycle + *row.move) % cycle;
        n = row.after.n;
        m = row.after.m;
        mm = row.after.mm;
    }
    int slot = value(l) + 1;
    ++pictures_shown;
    last_shown = slot <= filled ? slot : 0;
}

void FormModel::key(std::int16_t code) {
    if (auto command = command_of(code)) n = *command;
}

void FormModel::move(float x, float y) {
    float sum = x + y;
    if (value(nm) == 0) {
        ++periods_set;
        last_period = static_cast<std::int32_t>(round_half_even(double{x} * double{y} / 500.0 + 1.0));
    } else {
        n = sum < xy_old.value_or(0.0f) ? -2 : 2;
    }
    xy_old = sum;
}

// Entering hand mode puts the run state aside; leaving it puts that back.
void FormModel::click() {
    if (value(nm) == 0) {
        n1 = n;
        mm1 = mm;
        m1 = m;
        nm = 1;
    } else {
        nm = 0;
        n = n1;
        mm = mm1;
        m = m1;
    }
}

void FormModel::copied(int slot) { filled = std::max(filled, slot); }

void FormModel::start_values() {
    n = 1;
    started = true;
}

std::int64_t round_half_even(double value) {
    double below = std::floor(value);
    double fraction = value - below;
    auto whole = static_cast<std::int64_t>(below);
    if (fraction > 0.5) return whole + 1;
    if (fraction < 0.5) return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace storm
