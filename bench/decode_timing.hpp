// The time to decode all frames, on every core and on one.
#pragma once

#include <vector>

struct DecodeTimes {
    std::vector<double> parallel_ms;
    std::vector<double> serial_ms;
    unsigned threads = 0;
};

// `runs` rounds, each timing the parallel decode and then the serial one.
DecodeTimes time_decoding(int runs);
