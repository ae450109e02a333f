// The checks of the form's rules that the storm and the fuzz target share.
#include "form_rules.hpp"

#include <utility>

#include "kalvendroth.hpp"

namespace storm {

namespace {

// (m, mm) is a flag pair the tick can leave: both empty, both 0, or exactly one 1.
bool is_flag_pair(const Slot& m, const Slot& mm) {
    // Both empty passes and exactly one empty fails. Of two set flags only (0,0), (0,1) and (1,0)
    // pass, so (1,1) or any flag of 2 or more fails.
    if (!m && !mm) return true;
    if (!m || !mm) return false;
    return (*m == 0 && *mm == 0) || (*m == 0 && *mm == 1) || (*m == 1 && *mm == 0);
}

bool run_state_allowed(const Slot& m, const Slot& mm, const Slot& n) {
    if (!is_flag_pair(m, mm)) return false;
    // One-shot commands and run (1) go with any passing pair; stopped (0) only with (0,0); an
    // empty n only with empty flags. Any other n, such as 4, fails.
    if (is_one_shot(n) || n == 1) return true;
    if (n == 0) return m == 0 && mm == 0;
    if (!n) return !m && !mm;
    return false;
}

std::string show_run_state(const Slot& m, const Slot& mm, const Slot& n) {
    return "m " + show(m) + ", mm " + show(mm) + ", n " + show(n);
}

}  // namespace

std::string show(const Slot& s) { return s ? std::to_string(*s) : "empty"; }

std::optional<int> command_of(std::int16_t code) {
    // A linear search in table order; two keys can give the same command, such as ',' and '+' both
    // giving 3.
    for (const CommandKey& key : command_keys)
        if (key.code == code) return key.command;
    return std::nullopt;
}

bool is_one_shot(const Slot& n) { return n && (*n == -1 || *n == 3 || *n == -2 || *n == 2); }

Slot slot_of(const Variant& v) {
    // An empty variant stays empty; any other yields its integer, which is only sound after the
    // type checks below.
    if (v.is_empty()) return std::nullopt;
    return v.to_integer();
}

std::optional<Broken> broken_invariant(const Kalvendroth& form) {
    const std::pair<const char*, const Variant*> integers[] = {
        {"l", &form.l},   {"m", &form.m},   {"mm", &form.mm}, {"n", &form.n},   {"m1", &form.m1}, {"mm1", &form.mm1},
        {"n1", &form.n1}, {"nm", &form.nm}, {"hl", &form.hl}, {"v1", &form.v1}, {"v2", &form.v2},
    };
    // Types are checked before any value, so the slot_of conversions that follow only ever see
    // integers.
    for (const auto& [name, variable] : integers)
        if (!variable->is_empty() && variable->kind() != Variant::Kind::Integer)
            return Broken{"not a 16-bit integer", std::string(name) + " holds " + variable->describe()};
    if (!form.XYold.is_empty() && form.XYold.kind() != Variant::Kind::Single)
        return Broken{"XYold not a float", "XYold holds " + form.XYold.describe()};

    Slot l = slot_of(form.l), m = slot_of(form.m), mm = slot_of(form.mm), n = slot_of(form.n);
    Slot m1 = slot_of(form.m1), mm1 = slot_of(form.mm1), n1 = slot_of(form.n1), nm = slot_of(form.nm);
    // This comes before run_state_allowed so that a (1,1) pair is reported under its own check
    // rather than as n against the flags.
    if (m == 1 && mm == 1) return Broken{"m and mm both 1", show_run_state(m, mm, n)};
    if (!run_state_allowed(m, mm, n)) return Broken{"n against m and mm", show_run_state(m, mm, n)};
    if (!run_state_allowed(m1, mm1, n1)) return Broken{"n1 against m1 and mm1", show_run_state(m1, mm1, n1)};
    if (l && (*l < 0 || *l > 23)) return Broken{"l outside 0..23", "l " + show(l)};
    if (nm && *nm != 0 && *nm != 1) return Broken{"nm neither 0 nor 1", "nm " + show(nm)};

    Slot hl = slot_of(form.hl), v1 = slot_of(form.v1), v2 = slot_of(form.v2);
    bool none = !hl && !v1 && !v2;
    // The start values are written together, so a partial set such as hl 0 with v1 empty breaks
    // this check.
    if (!none && !(hl == 0 && v1 == 23 && v2 == 24))
        return Broken{"start values", "hl " + show(hl) + ", v1 " + show(v1) + ", v2 " + show(v2)};
    return std::nullopt;
}

std::optional<Broken> broken_display(const Kalvendroth& form, int shown, bool slot_one_filled) {
    // Before slot 1 is filled only 0 (no picture) passes. After it, the frame must be l + 1, with
    // an empty l taken as 0: l 22 wants frame 23, and an empty l wants frame 1.
    if (!slot_one_filled) {
        if (shown == 0) return std::nullopt;
        return Broken{"picture shown", "showed frame " + std::to_string(shown) + " before slot 1 was filled"};
    }
    int due = value(slot_of(form.l)) + 1;
    if (shown == due) return std::nullopt;
    return Broken{"picture shown", "showed frame " + std::to_string(shown) + " at l " + show(slot_of(form.l)) +
                                       ", not frame " + std::to_string(due)};
}

}  // namespace storm
