// The bench's measurements, one a file; each adds its figures as it takes them.
#pragma once

#include <vector>

#include "bench_context.hpp"

// From spawning each subject to its window's first paint, alternating the subjects over
// `rounds` after one round to warm up; each child on `cpus` when some are given.
void measure_ready(BenchContext& bench, int rounds, const std::vector<int>& cpus = {});

// Each subject's peak resident memory (VmHWM) after about 3 s at the 1 ms period, the
// median of `rounds`; and the GL driver each has loaded.
void measure_memory(BenchContext& bench, int rounds);

// The program's presents a second, CPU use and tick intervals at the 1 ms period.
void measure_period(BenchContext& bench);

// From sending a key that steps the frame to the program's next present, `presses` times.
void measure_keys(BenchContext& bench, int presses);
