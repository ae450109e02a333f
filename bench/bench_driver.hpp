// The benchmarks: each measurement side by side with what it is weighed against.
#pragma once

// Runs every benchmark under the current $DISPLAY and prints the figures with their
// goals. Returns 1 when a measurement could not be taken, 0 otherwise, met or not.
int run_benchmarks();
