// Building, counting and printing storm events.
#include "storm_event.hpp"

#include <charconv>
#include <cstdio>

namespace storm {

namespace {

// The shortest text that reads back as the same float.
std::string number(float value) {
    // The buffer of 32 characters holds the shortest form of any float, so to_chars fits and never
    // reaches the end of the buffer.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so the string is built from the start up to result.ptr;
    // for example, 1.0f gives "1", as in the test's "move(3.2, 1)".
    return std::string(text, result.ptr);
}

// Printable ASCII from 0x20 to 0x7E is quoted, control codes from 0 to 0x1F print in decimal, and
// everything else, including 127, codes from 0x80 up and negative codes, prints as four hex
// digits.
std::string key_name(std::int16_t code) {
    if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
    if (code >= 0 && code < 0x20) return std::to_string(code);
    char text[16];
    // The cast through uint16_t keeps a negative code to its 16-bit pattern rather than a
    // sign-extended 32-bit one, so -1 prints as "U+FFFF".
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(static_cast<std::uint16_t>(code)));
    return text;
}

}  // namespace

// A default Event is already a tick, because kind starts as Tick.
Event tick() { return Event{}; }

Event key(std::int16_t code) {
    Event e;
    e.kind = Event::Kind::Key;
    e.code = code;
    return e;
}

Event move(float x, float y, std::int16_t button, std::int16_t shift) {
    Event e;
    e.kind = Event::Kind::Move;
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift;
    return e;
}

Event click() {
    Event e;
    e.kind = Event::Kind::Click;
    return e;
}

Event start_up() {
    Event e;
    e.kind = Event::Kind::StartUp;
    // Every start-up gets 24 empty lists, so describe and the replay can index any yield even when
    // nothing arrives at it.
    e.at_yield.resize(Event::yields_per_start_up);
    return e;
}

Event start_up(std::vector<std::pair<int, EventList>> events) {
    Event e = start_up();
    for (auto& [yield, list] : events) {
        // Yields are numbered from 1, so at() with yield - 1 throws std::out_of_range for 0 or 25;
        // a yield listed twice gets both lists, in order.
        auto& slot = e.at_yield.at(static_cast<std::size_t>(yield - 1));
        slot.insert(slot.end(), list.begin(), list.end());
    }
    return e;
}

// Each event counts once, plus the counts of the lists at its yields, which recurse through nested
// start-ups.
std::size_t count_events(const EventList& events) {
    std::size_t count = events.size();
    for (const Event& e : events)
        for (const EventList& list : e.at_yield) count += count_events(list);
    return count;
}

std::string describe(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Tick: return "tick";
    case Event::Kind::Key: return "key " + key_name(event.code);
    case Event::Kind::Move: {
        std::string text = "move(" + number(event.x) + ", " + number(event.y);
        if (event.button != 0) text += ", button " + std::to_string(event.button);
        if (event.shift != 0) text += ", shift " + std::to_string(event.shift);
        return text + ")";
    }
    case Event::Kind::Click: return "click";
    case Event::Kind::StartUp: {
        std::string text = "startup{";
        bool first = true;
        for (std::size_t i = 0; i < event.at_yield.size(); ++i) {
            // Empty yields are skipped, so a bare start-up prints "startup{}"; yields are split by
            // "; " and the events within one by ", ".
            if (event.at_yield[i].empty()) continue;
            if (!first) text += "; ";
            first = false;
            text += "yield " + std::to_string(i + 1) + ": " + describe(event.at_yield[i]);
        }
        return text + "}";
    }
    }
    // Reached only for a kind outside the five enumerators.
    return "?";
}

std::string describe(const EventList& events) {
    std::string text;
    for (const Event& e : events) {
        if (!text.empty()) text += ", ";
        text += describe(e);
    }
    return text;
}

}  // namespace storm
