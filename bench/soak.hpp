// The soak: the program at the 1 ms period under random real input for a long stretch.
#pragma once

// Runs for `seconds` under the current $DISPLAY, keeping its logs in the working folder
// (soak-rss.csv and soak-ticks.csv each second, soak-input.csv for every input, and the
// program's stderr in soak-stderr.txt), and prints the figures with their goals. Returns 0 when every goal is met.
int run_soak(double seconds, unsigned seed);
