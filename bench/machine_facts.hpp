// The machine a measurement was taken on.
#pragma once

#include <string>

// "N cores, <CPU model>", from sysconf and /proc/cpuinfo.
std::string machine_facts();

// The 1, 5 and 15 minute load averages: other work on the machine skews every figure.
std::string load_average();
