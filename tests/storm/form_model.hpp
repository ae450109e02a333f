// A reference of the form written afresh from its rules, in plain integers with empty explicit.
#pragma once

#include <cstdint>
#include <optional>

namespace storm {

using Slot = std::optional<int>;  // a form variable holding a small integer, or empty

// What the form should hold after each event. It shares no code with the form, so a
// storm that compares the two catches a wrong move, not only a broken invariant.
class FormModel {
public:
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
    int last_shown = -1;   // frame number, 0 for no picture
    long periods_set = 0;
    std::int32_t last_period = 0;
};

// Empty counts as 0 in every test and sum.
inline int value(const Slot& s) { return s.value_or(0); }

// Round to nearest, halves to even, as the timer period is rounded.
std::int64_t round_half_even(double value);

}  // namespace storm
