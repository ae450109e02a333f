// The tick rate this machine allows at all: the runtime's timer rule with nothing else to do.
#pragma once

struct TickCeiling {
    double ticks_per_second = 0;
    double longest_gap_ms = 0;  // the longest the loop went without running
    int stalls = 0;             // gaps past the catch-up limit, each of which drops ticks
};

// Runs SdlRuntime's 1 ms schedule (deadline after deadline; sleep for the last stretch;
// start afresh after a lateness of more than 25 ms) in an empty loop for `seconds`.
TickCeiling measure_tick_ceiling(double seconds);
