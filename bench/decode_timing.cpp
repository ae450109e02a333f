// The time to decode all frames, on every core and on one.
#include "decode_timing.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "embedded_frames.hpp"
#include "jpeg_picture.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// As SdlRuntime decodes: one thread per core, each pulling the next frame number.
std::vector<DecodedImage> decode_in_parallel(unsigned threads) {
    std::vector<DecodedImage> images(k_frame_count);
    std::atomic<int> next_frame{0};
    {
        std::vector<std::jthread> decoders;
        for (unsigned t = 0; t < threads; ++t)
            decoders.emplace_back([&] {
                for (int i; (i = next_frame++) < k_frame_count;)
                    images[static_cast<std::size_t>(i)] = decode_jpeg(embedded_frame(i + 1));
            });
    }
    return images;
}

std::vector<DecodedImage> decode_one_after_another() {
    std::vector<DecodedImage> images;
    for (int i = 1; i <= k_frame_count; ++i) images.push_back(decode_jpeg(embedded_frame(i)));
    return images;
}

}  // namespace

DecodeTimes time_decoding(int runs) {
    DecodeTimes times;
    times.threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), k_frame_count);
    // The pixels are freed outside the timed stretch, as the program frees them later too.
    decode_one_after_another();
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        auto parallel = decode_in_parallel(times.threads);
        times.parallel_ms.push_back(ms_since(start));
        start = Clock::now();
        auto serial = decode_one_after_another();
        times.serial_ms.push_back(ms_since(start));
    }
    return times;
}
