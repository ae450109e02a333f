// Reduces a failing storm to a short one that still breaks the same check.
#pragma once

#include <functional>
#include <optional>

#include "storm_event.hpp"
#include "storm_replay.hpp"

namespace storm {

// Plays a storm from a fresh form and returns the first check it broke.
using Player = std::function<std::optional<StormFailure>(const EventList&)>;

struct Reduction {
    EventList events;
    StormFailure failure;  // as the reduced storm breaks it
    long replays = 0;
};

// Delta debugging: drops the events after the failing one, then chunks of events from
// every list, halving the chunk down to single events, then any two events of a short
// list, then takes the events out of start-ups and rounds mouse positions, and repeats
// until nothing more goes. A change is kept only while `play` still fails with
// `failure.check`; another check failing instead is another fault. The result is
// 1-minimal (no single event can be left out), and 2-minimal in lists of up to 40 events.
Reduction shrink(EventList events, const StormFailure& failure, const Player& play);

}  // namespace storm
