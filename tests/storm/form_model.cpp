// The reference of the form, one rule per line, in the order the form's rules are written.
#include "form_model.hpp"

#include <algorithm>
#include <cmath>

namespace storm {

namespace {

constexpr int ring = 24;

bool is_one_shot(const Slot& n) { return n && (*n == -1 || *n == 3 || *n == -2 || *n == 2); }

}  // namespace

void FormModel::tick() {
    // A one-shot command before the start values waits for them; nothing moves.
    if (!(is_one_shot(n) && !started)) {
        if (value(n) == -1) { l = (value(l) + ring - 1) % ring; mm = 0; m = 1; n = 1; }
        if (value(n) == 3) { l = (value(l) + 1) % ring; m = 0; mm = 1; n = 1; }
        if (value(n) == -2) { l = (value(l) + ring - 1 + value(m) + value(mm)) % ring; mm = 0; m = 0; n = 0; }
        if (value(n) == 2) { l = (value(l) + 1 - value(m) - value(mm)) % ring; mm = 0; m = 0; n = 0; }
        if (value(n) != 0 && value(m) == 0) l = (value(l) + value(n)) % ring;
        if (value(m) == 1) l = (value(l) + ring - 1) % ring;
    }
    int slot = value(l) + 1;
    ++pictures_shown;
    last_shown = slot <= filled ? slot : 0;
}

void FormModel::key(std::int16_t code) {
    switch (code) {
    case '-': n = -1; break;
    case '+': case ',': n = 3; break;
    case '/': n = -2; break;
    case '*': case '.': n = 2; break;
    default: break;
    }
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

void FormModel::click() {
    if (value(nm) == 0) { n1 = n; mm1 = mm; m1 = m; }
    nm = (value(nm) + 1) % 2;
    if (value(nm) == 0) { n = n1; mm = mm1; m = m1; }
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
