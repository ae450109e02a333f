// The time to decode all frames, on every core and on one.
#include "decode_timing.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "frame_decoding.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

DecodeTimes time_decoding(int runs) {
    DecodeTimes times;
    times.threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), k_frame_count);
    // The pixels are freed outside the timed stretch, as the program frees them later too.
    FrameDecoding(embedded_frame, nullptr, 1).take();
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        auto parallel = FrameDecoding(embedded_frame, nullptr, times.threads).take();
        times.parallel_ms.push_back(ms_since(start));
        start = Clock::now();
        auto serial = FrameDecoding(embedded_frame, nullptr, 1).take();
        times.serial_ms.push_back(ms_since(start));
    }
    return times;
}
