// The events of a storm as plain data: what the timer and the user can do to the form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace storm {

struct Event;
using EventList = std::vector<Event>;

// One event the runtime delivers to the form. A start-up carries the events that arrive
// while it yields after each of its 24 copies, so runs of the start-up nest.
struct Event {
    enum class Kind { Tick, Key, Move, Click, StartUp };

    Kind kind = Kind::Tick;
    std::int16_t code = 0;               // Key: the character code
    float x = 0.0f, y = 0.0f;            // Move: the position in Picture1's scale
    std::int16_t button = 0, shift = 0;  // Move: ignored by the form, varied all the same
    std::vector<EventList> at_yield;     // StartUp: the events at yields 1..24

    static constexpr int yields_per_start_up = 24;
};

Event tick();
Event key(std::int16_t code);
Event move(float x, float y, std::int16_t button = 0, std::int16_t shift = 0);
Event click();
Event start_up();
// A start-up with `events` at its yield with that number (1..24).
Event start_up(std::vector<std::pair<int, EventList>> events);

// The number of events, counting those at the yields of start-ups.
std::size_t count_events(const EventList& events);

// One line a person can read and type back into a test, e.g.
// "tick, key ',', move(3.2, 1), click, startup{yield 3: tick, key 13}".
std::string describe(const Event& event);
std::string describe(const EventList& events);

}  // namespace storm
