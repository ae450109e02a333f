// Plays a storm on a fresh form and checks the form after every event.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "form_model.hpp"
#include "form_rules.hpp"
#include "storm_event.hpp"

namespace storm {

// The first check a storm broke.
struct StormFailure {
    std::string check;   // which check: the shrinker keeps a reduction only while this one fails
    std::string detail;  // the values that broke it
    std::string where;   // the event, e.g. "event 38, yield 5, event 2"
    std::size_t event;   // index of the outermost event, from 0
};

// How often each kind of event met each state, so a storm that no longer reaches some
// corner of the form shows up as a failed expectation rather than silently.
struct StormStats {
    long events = 0;
    long ticks_without_picture = 0;  // before any start-up copied slot 1
    long ticks_with_command_waiting = 0;
    long ticks_started = 0;
    long command_keys = 0;
    long other_keys = 0;
    long speed_moves_inside = 0;
    long speed_moves_outside = 0;
    long hand_moves = 0;
    long clicks_to_hand = 0;
    long clicks_to_speed = 0;
    long start_ups = 0;
    long start_ups_again = 0;  // after an earlier start-up finished
    long start_ups_inside_start_ups = 0;
    long events_at_yields = 0;
    long backward_ticks = 0;     // ticks ending with m 1
    long forward_run_ticks = 0;  // ticks ending with mm 1
    long stopped_ticks = 0;      // ticks ending with n 0
};

// Plays `events` on a new form, and after every event, at every depth, checks:
// - the invariants of broken_invariant, and after a tick those of broken_display;
// - no run-time error, and no end of the program;
// - every variable, every picture shown and every period written are those of the
//   reference `model`, which starts fresh.
std::optional<StormFailure> replay(const EventList& events, FormModel& model, StormStats* stats = nullptr);
std::optional<StormFailure> replay(const EventList& events, StormStats* stats = nullptr);

}  // namespace storm
