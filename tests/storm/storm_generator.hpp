// Random storms of events, the same for the same seed on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storm_event.hpp"

namespace storm {

// A sequence of exactly `events` events (counting those at yields): ticks, keys, mouse
// movements inside and outside the picture, clicks, and start-ups with events at their
// yields, some of them start-ups again. Never Esc and never a double click, which end.
EventList generate_storm(std::uint64_t seed, std::size_t events);

}  // namespace storm
