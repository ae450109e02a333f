// Summaries of screenshot series.
#include "timeline.hpp"

#include <cstdio>

#include "frames.hpp"

namespace e2e {

// Consecutive samples of one frame extend the last run, and zeros are skipped without ending a
// run. For example, frames 3, 3, 0, 3, 4 at 0, 10, 20, 30 and 40 ms give the runs {3, 0, 30} and
// {4, 40, 40}.
std::vector<Run> collapse(const std::vector<Sample>& samples) {
    std::vector<Run> runs;
    for (const auto& s : samples) {
        if (s.frame == 0) continue;
        if (!runs.empty() && runs.back().frame == s.frame)
            runs.back().last_ms = s.ms;
        else
            runs.push_back({s.frame, s.ms, s.ms});
    }
    return runs;
}

// previous stays 0 until a frame is recognised, so the first sighting counts as no change. Zeros
// are skipped, so 3, 0, 3 gives 0 changes while 3, 4, 3 gives 2.
int count_changes(const std::vector<Sample>& samples) {
    int changes = 0;
    int previous = 0;
    for (const auto& s : samples) {
        if (s.frame == 0) continue;
        if (previous != 0 && s.frame != previous) ++changes;
        previous = s.frame;
    }
    return changes;
}

std::string describe(const std::vector<Run>& runs) {
    std::string text;
    for (const auto& r : runs) {
        char piece[64];
        // Only pieces after the first get a leading space, and times are rounded to whole
        // milliseconds. For example, {3, 0, 30} followed by {4, 40, 40} gives "3@0-30ms
        // 4@40-40ms".
        std::snprintf(piece, sizeof piece, "%s%d@%.0f-%.0fms", text.empty() ? "" : " ", r.frame, r.first_ms, r.last_ms);
        text += piece;
    }
    return text.empty() ? "(no frame seen)" : text;
}

std::string steps_through(const std::vector<Run>& runs, int delta, double min_ms, double max_ms) {
    for (std::size_t i = 1; i < runs.size(); ++i) {
        // Run i must show what wrap_frame makes of the previous run's frame plus delta. The first
        // mismatch is reported with the whole series described.
        if (runs[i].frame != wrap_frame(runs[i - 1].frame + delta))
            return "frame " + std::to_string(runs[i].frame) + " followed " + std::to_string(runs[i - 1].frame) +
                   " in " + describe(runs);
        // The first and last runs are cut by the recording, so only those between count.
        if (i + 1 < runs.size()) {
            // The duration runs from this run's first sighting to the next run's first sighting,
            // so unrecognised samples after the run's last sighting count toward it. For example,
            // a start at 100 ms and a next start at 180 ms give 80 ms.
            const double lasted = runs[i + 1].first_ms - runs[i].first_ms;
            if (lasted < min_ms || lasted > max_ms)
                return "frame " + std::to_string(runs[i].frame) + " lasted " +
                       std::to_string(static_cast<int>(lasted)) + " ms in " + describe(runs);
        }
    }
    // Fewer than two runs also reach here and pass.
    return "";
}

}  // namespace e2e
