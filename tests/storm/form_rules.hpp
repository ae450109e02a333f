// The form's command keys, one-shot commands and invariants, as the storm and the fuzz target check them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "variant.hpp"

class Kalvendroth;

namespace storm {

using Slot = std::optional<int>;  // a form variable holding a small integer, or empty

// Empty counts as 0 in every test and sum.
inline int value(const Slot& s) { return s.value_or(0); }

std::string show(const Slot& s);

// A key that stores a motion command in n, and the command.
struct CommandKey {
    std::int16_t code;
    int command;
};

// In the order of the controls table: run forward, run backward, step forward, step back.
inline constexpr CommandKey command_keys[] = {{',', 3}, {'+', 3}, {'-', -1}, {'.', 2}, {'*', 2}, {'/', -2}};

// The command that the key with this character code stores; nothing for any other key.
std::optional<int> command_of(std::int16_t code);

// Run backward, run forward, step back and step forward: the next tick carries the
// command out and replaces it by run or stopped.
bool is_one_shot(const Slot& n);

// An invariant that the form broke: which one, and the values that broke it.
struct Broken {
    std::string check;
    std::string detail;
};

// What holds after every event, at every depth, start-ups inside start-ups included:
// - l, m, mm, n, m1, mm1, n1, nm, hl, v1 and v2 are each empty or a 16-bit integer,
//   and XYold is empty or a float;
// - m and mm are never both 1, and (m, mm) is (E,E), (0,0), (0,1) or (1,0);
// - n goes with its flags: a one-shot command or run with any of them, stopped only
//   with (0,0), empty only with (E,E); the same for the saved run state (m1, mm1, n1);
// - l is empty or in 0..23, and nm empty, 0 or 1;
// - hl, v1 and v2 are all empty or hold the start values 0, 23 and 24.
std::optional<Broken> broken_invariant(const Kalvendroth& form);

// What holds after a tick that showed the picture of frame `shown` (0 for no picture):
// no picture until slot 1 is filled, then the frame of phase l, with frame 1 for an
// empty l.
std::optional<Broken> broken_display(const Kalvendroth& form, int shown, bool slot_one_filled);

// A form variable that broken_invariant passed, as a Slot.
Slot slot_of(const Variant& v);

}  // namespace storm
