// The soak: the shipped program at the 1 ms period under random real input for a long stretch.
#pragma once

// Runs for `seconds` under the current $DISPLAY, keeping its logs in the working folder
// (soak-rss.csv and soak-presents.csv a line a second, soak-input.csv for every input, the
// program's stdout and stderr in soak/program/), and prints the figures with their goals. Returns 0
// when every goal is met.
int run_soak(double seconds, unsigned seed);
