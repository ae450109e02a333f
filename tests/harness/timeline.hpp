// What a series of screenshots saw: which frames, in what order, for how long.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Sample {
    double ms = 0;  // since recording began
    int frame = 0;  // 0: no frame recognised
};

struct Run {
    int frame = 0;
    double first_ms = 0;
    double last_ms = 0;
};

// Consecutive sightings of one frame merged; unrecognised samples, as a capture torn by a
// frame change gives, are left out.
std::vector<Run> collapse(const std::vector<Sample>& samples);

// How often the recognised frame differed from the one recognised before it.
int count_changes(const std::vector<Sample>& samples);

std::string describe(const std::vector<Run>& runs);

// Checks that each run's frame is `delta` on from the one before (wrapping around 1..24)
// and that each run between the first and the last lasted from `min_ms` to `max_ms`.
// Returns what was wrong, or "" when nothing was.
std::string steps_through(const std::vector<Run>& runs, int delta, double min_ms, double max_ms);

}  // namespace e2e
