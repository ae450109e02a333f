// The benchmarks: the shipped program measured from outside, each figure beside what it is weighed against.
#pragma once

// Runs every measurement under the current $DISPLAY, prints the figures with their goals
// and writes them into bench/README.md. Returns 1 when a measurement could not be taken,
// 0 otherwise, met or not.
int run_benchmarks();
