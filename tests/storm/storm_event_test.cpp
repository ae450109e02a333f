// The printed form of storm events, which a failing storm reports.
#include <gtest/gtest.h>

#include "storm_event.hpp"

namespace storm {
namespace {

// One case: events and the exact text describe must give for them.
struct DescribeRow {
    EventList events;
    const char* text;
};

TEST(StormEvent, PrintsEventsAsTheyWouldBeTypedBack) {
    // The rows cover every kind, every branch of key_name (including -1 as U+FFFF), shortest float
    // printing, and a start-up nested inside a yield.
    const DescribeRow rows[] = {
        {{tick(), click()}, "tick, click"},
        {{key(','), key(' '), key(13), key(0), key(static_cast<std::int16_t>(0x2212)), key(-1)},
         "key ',', key ' ', key 13, key 0, key U+2212, key U+FFFF"},
        {{move(3.2f, 1.0f), move(-1250.5f, 0.1f), move(0.0f, 14.924999f, 1, 2)},
         "move(3.2, 1), move(-1250.5, 0.1), move(0, 14.924999, button 1, shift 2)"},
        {{start_up()}, "startup{}"},
        {{start_up({{3, {tick()}}, {7, {click(), start_up({{24, {key('-')}}})}}})},
         "startup{yield 3: tick; yield 7: click, startup{yield 24: key '-'}}"},
    };
    for (const auto& row : rows) EXPECT_EQ(describe(row.events), row.text);
}

TEST(StormEvent, CountsTheEventsAtYields) {
    // Three events at the top, tick and start-up at yield 1, the inner click, and key 'a' at yield
    // 24 give 3 + 2 + 1 + 1 = 7.
    EventList events = {tick(), start_up({{1, {tick(), start_up({{2, {click()}}})}}, {24, {key('a')}}}), click()};
    EXPECT_EQ(count_events(events), 7u);
}

}  // namespace
}  // namespace storm
