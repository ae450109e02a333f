// The shrinker on planted faults whose shortest reproduction is known.
#include <gtest/gtest.h>

#include <algorithm>

#include "shrinker.hpp"
#include "storm_event.hpp"
#include "storm_generator.hpp"
#include "storm_replay.hpp"

namespace storm {
namespace {

StormFailure failure_at(std::string check, std::size_t event) { return {std::move(check), "", "", event}; }

bool is_key(const Event& e, std::int16_t code) { return e.kind == Event::Kind::Key && e.code == code; }

// Fails once key '-', a click and a tick have come in that order, at the tick.
std::optional<StormFailure> minus_click_tick(const EventList& events) {
    int seen = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (seen == 0 && is_key(e, '-'))
            seen = 1;
        else if (seen == 1 && e.kind == Event::Kind::Click)
            seen = 2;
        else if (seen == 2 && e.kind == Event::Kind::Tick)
            return failure_at("minus, click, tick", i);
    }
    return std::nullopt;
}

TEST(Shrinker, ReducesAStormToThePlantedPattern) {
    EventList events = generate_storm(11, 3000);
    auto failure = minus_click_tick(events);
    ASSERT_TRUE(failure);
    Reduction reduced = shrink(events, *failure, minus_click_tick);
    EXPECT_EQ(describe(reduced.events), "key '-', click, tick");
    EXPECT_EQ(reduced.failure.event, 2u);
}

// Two faults: a key followed by a tick, and, failing only without the first, a click.
std::optional<StormFailure> key_then_tick_else_click(const EventList& events) {
    bool key_seen = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == Event::Kind::Key) key_seen = true;
        if (key_seen && events[i].kind == Event::Kind::Tick) return failure_at("key then tick", i);
    }
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == Event::Kind::Click) return failure_at("click", i);
    return std::nullopt;
}

TEST(Shrinker, KeepsToTheCheckThatFailedRatherThanAnother) {
    // Dropping the first half leaves [click, move] failing as "click": a shorter storm,
    // but another fault.
    EventList events = {click(), key('a'), tick(), click(), move(1.5f, 2.0f)};
    auto failure = key_then_tick_else_click(events);
    ASSERT_TRUE(failure);
    ASSERT_EQ(failure->check, "key then tick");
    Reduction reduced = shrink(events, *failure, key_then_tick_else_click);
    EXPECT_EQ(describe(reduced.events), "key 'a', tick");
    EXPECT_EQ(reduced.failure.check, "key then tick");
}

// Fails at a tick after key '-' that an even number of clicks precede, as a fault in
// speed mode would: no single click can go, only two together.
std::optional<StormFailure> minus_tick_in_speed_mode(const EventList& events) {
    bool minus = false;
    int clicks = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (is_key(events[i], '-')) minus = true;
        if (events[i].kind == Event::Kind::Click) ++clicks;
        if (minus && clicks % 2 == 0 && events[i].kind == Event::Kind::Tick) return failure_at("minus, tick", i);
    }
    return std::nullopt;
}

TEST(Shrinker, DropsEventsThatOnlyGoInPairs) {
    EventList events = {click(), key('-'), click(), move(1.0f, 1.0f), click(), click(), tick()};
    Reduction reduced = shrink(events, *minus_tick_in_speed_mode(events), minus_tick_in_speed_mode);
    EXPECT_EQ(describe(reduced.events), "key '-', tick");
}

bool has_tick_at_yield_5(const Event& e) {
    if (e.kind != Event::Kind::StartUp) return false;
    const EventList& at_5 = e.at_yield[4];
    if (std::any_of(at_5.begin(), at_5.end(), [](const Event& inner) { return inner.kind == Event::Kind::Tick; }))
        return true;
    for (const EventList& events : e.at_yield)
        if (std::any_of(events.begin(), events.end(), has_tick_at_yield_5)) return true;
    return false;
}

std::optional<StormFailure> tick_at_yield_5(const EventList& events) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (has_tick_at_yield_5(events[i])) return failure_at("a tick at the fifth yield", i);
    return std::nullopt;
}

TEST(Shrinker, ReducesInsideStartUpsAndTakesANestedOneOut) {
    EventList nested = {
        tick(),
        key(','),
        start_up({{2, {click(), start_up({{5, {key('a'), tick(), move(1.5f, 2.0f)}}}), tick()}}, {9, {tick()}}}),
        tick(),
        click(),
    };
    EventList stormy;
    for (std::uint64_t seed = 1; stormy.empty() || !tick_at_yield_5(stormy); ++seed)
        stormy = generate_storm(seed, 2000);

    for (const EventList& events : {nested, stormy}) {
        auto failure = tick_at_yield_5(events);
        ASSERT_TRUE(failure);
        Reduction reduced = shrink(events, *failure, tick_at_yield_5);
        EXPECT_EQ(describe(reduced.events), "startup{yield 5: tick}");
    }
}

TEST(Shrinker, RoundsMousePositionsAndDropsButtonsWhereTheFaultAllows) {
    auto far_right = [](const EventList& events) -> std::optional<StormFailure> {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == Event::Kind::Move && events[i].x > 100.0f) return failure_at("far right", i);
        return std::nullopt;
    };
    EventList events = {tick(), move(3.25f, 1.5f), move(250.75f, -3.25f, 1, 2), click()};
    Reduction reduced = shrink(events, *far_right(events), far_right);
    EXPECT_EQ(describe(reduced.events), "move(251, -3)");

    // Rounded one at a time, two moves to the same place would no longer match.
    auto same_place_twice = [](const EventList& storm) -> std::optional<StormFailure> {
        for (std::size_t i = 1; i < storm.size(); ++i)
            if (storm[i].x == storm[i - 1].x && storm[i].y == storm[i - 1].y) return failure_at("same place", i);
        return std::nullopt;
    };
    EventList twice = {move(2.5f, 7.75f), move(262.8837f, -36.898678f), move(262.8837f, -36.898678f)};
    reduced = shrink(twice, *same_place_twice(twice), same_place_twice);
    EXPECT_EQ(describe(reduced.events), "move(263, -37), move(263, -37)");
}

// The reference with a fault planted in its tick: a backward run steps forward.
class BackwardRunGoesForward final : public FormModel {
public:
    void tick() override {
        FormModel::tick();
        if (m == 1) l = (value(l) + 2) % 24;
    }
};

std::optional<StormFailure> replay_against_faulty_reference(const EventList& events) {
    BackwardRunGoesForward model;
    return replay(events, model);
}

TEST(Shrinker, ReducesAStormThatCaughtAFaultToItsShortestReproduction) {
    EventList events = generate_storm(1, 5000);
    auto failure = replay_against_faulty_reference(events);
    ASSERT_TRUE(failure) << "the storm missed the planted fault";
    EXPECT_EQ(failure->check, "differs from the reference in l");
    Reduction reduced = shrink(events, *failure, replay_against_faulty_reference);
    // A backward run needs the start values, then '-' and the tick that carries it out.
    EXPECT_EQ(describe(reduced.events), "startup{}, key '-', tick");
    EXPECT_EQ(reduced.failure.where, "event 3");
    EXPECT_EQ(reduced.failure.detail, "form 22, reference 0");
    EXPECT_FALSE(replay(reduced.events)) << "the form itself passes the reduced storm";
}

}  // namespace
}  // namespace storm
