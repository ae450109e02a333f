// The event storm: a million seeded random events, the form checked after each against its invariants and a reference.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "form_model.hpp"
#include "shrinker.hpp"
#include "storm_event.hpp"
#include "storm_generator.hpp"
#include "storm_replay.hpp"

// The sanitizer build runs fewer sequences; every sequence is the same in every build.
#ifndef STORM_SEQUENCES
#define STORM_SEQUENCES 200
#endif

namespace storm {
namespace {

constexpr std::size_t events_per_sequence = 5000;

// Seeds 1..STORM_SEQUENCES, or those listed in STORM_SEED ("137" or "3,17,137") to
// replay a failure.
std::vector<std::uint64_t> chosen_seeds() {
    std::vector<std::uint64_t> seeds;
    if (const char* listed = std::getenv("STORM_SEED")) {
        std::stringstream list(listed);
        std::string seed;
        while (std::getline(list, seed, ',')) seeds.push_back(std::stoull(seed, nullptr, 0));
        return seeds;
    }
    for (std::uint64_t seed = 1; seed <= STORM_SEQUENCES; ++seed) seeds.push_back(seed);
    return seeds;
}

std::string report(std::uint64_t seed, const EventList& events, const StormFailure& failure) {
    Reduction reduced = shrink(events, failure, [](const EventList& storm) { return replay(storm); });
    std::ostringstream text;
    text << "seed " << seed << " (STORM_SEED=" << seed << " replays it): " << failure.check << " at " << failure.where
         << ": " << failure.detail << "\n"
         << "reduced by " << reduced.replays << " replays to " << count_events(reduced.events)
         << (count_events(reduced.events) == 1 ? " event" : " events") << ":\n  " << describe(reduced.events) << "\n"
         << "which break it at " << reduced.failure.where << ": " << reduced.failure.detail;
    return text.str();
}

TEST(Storm, RandomEventsKeepTheInvariantsAndAgreeWithTheReference) {
    const bool default_seeds = std::getenv("STORM_SEED") == nullptr;
    StormStats stats;
    auto started = std::chrono::steady_clock::now();
    std::size_t sequences = 0;
    for (std::uint64_t seed : chosen_seeds()) {
        EventList events = generate_storm(seed, events_per_sequence);
        ++sequences;
        if (auto failure = replay(events, &stats)) ADD_FAILURE() << report(seed, events, *failure);
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "storm: " << stats.events << " events in " << sequences << " sequences, " << took.count() << " s\n";

    if (!default_seeds) return;
    // Every corner the storm is meant to reach, reached; a generator that drifts fails here.
    const std::pair<const char*, long> reached[] = {
        {"ticks before any start-up", stats.ticks_without_picture},
        {"ticks with a command waiting for the start values", stats.ticks_with_command_waiting},
        {"ticks after the start values", stats.ticks_started},
        {"ticks ending in a backward run", stats.backward_ticks},
        {"ticks ending in a forward run", stats.forward_run_ticks},
        {"ticks ending stopped", stats.stopped_ticks},
        {"command keys", stats.command_keys},
        {"other keys", stats.other_keys},
        {"speed-mode moves inside the picture", stats.speed_moves_inside},
        {"speed-mode moves outside it", stats.speed_moves_outside},
        {"hand-mode moves", stats.hand_moves},
        {"clicks into hand mode", stats.clicks_to_hand},
        {"clicks back to speed mode", stats.clicks_to_speed},
        {"start-ups", stats.start_ups},
        {"start-ups run again", stats.start_ups_again},
        {"start-ups inside a start-up", stats.start_ups_inside_start_ups},
        {"events at yields", stats.events_at_yields},
    };
    for (const auto& [what, times] : reached) EXPECT_GE(times, 20) << what;
    EXPECT_EQ(stats.events, static_cast<long>(sequences * events_per_sequence));
}

TEST(Storm, ASeedGivesTheSameStormEveryTime) {
    EventList first = generate_storm(137, 3000);
    EXPECT_EQ(count_events(first), 3000u);
    EXPECT_EQ(describe(first), describe(generate_storm(137, 3000)));
    EXPECT_NE(describe(first), describe(generate_storm(138, 3000)));
}

std::string describe(const RunState& state) {
    return "n " + show(state.n) + ", m " + show(state.m) + ", mm " + show(state.mm);
}

// A misreading of one row of the tick's table, planted in the reference.
struct Misreading {
    const char* what;
    TickRow (*plant)(TickRow);
};

const Misreading misreadings[] = {
    {"moves one frame further",
     [](TickRow row) {
         row.move = value(row.move) + 1;
         return row;
     }},
    {"leaves another run state",
     [](TickRow row) {
         const RunState stopped{0, 0, 0}, backward_run{1, 1, 0};
         row.after = row.after == stopped ? backward_run : stopped;
         return row;
     }},
};

// The check that tells the misread row from the form: the phase, or the first of the
// run state's variables that the misreading changed.
std::string check_for(const TickRow& row, const TickRow& misread) {
    if (misread.move != row.move) return "differs from the reference in l";
    if (misread.after.m != row.after.m) return "differs from the reference in m";
    if (misread.after.mm != row.after.mm) return "differs from the reference in mm";
    return "differs from the reference in n";
}

// Every row is reached by the storm and every column of it checked against the form:
// any misreading, in the form or in the reference, fails.
TEST(Storm, CatchesEveryMisreadRowOfTheTickTable) {
    const std::span<const TickRow> table = tick_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (const Misreading& misreading : misreadings) {
            std::vector<TickRow> planted(table.begin(), table.end());
            planted[i] = misreading.plant(table[i]);
            std::optional<StormFailure> failure;
            for (std::uint64_t seed = 1; seed <= STORM_SEQUENCES && !failure; ++seed) {
                FormModel model(planted);
                failure = replay(generate_storm(seed, events_per_sequence), model);
            }
            const std::string row = "the row for " + describe(table[i].before) + " " + misreading.what;
            if (!failure) {
                ADD_FAILURE() << row << ", and no storm told it from the form";
                continue;
            }
            EXPECT_EQ(failure->check, check_for(table[i], planted[i])) << row << "; " << failure->detail;
        }
    }
}

}  // namespace
}  // namespace storm
