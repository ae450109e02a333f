// Making the frame pictures on every core while the caller gets on with other work.
#pragma once

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "embedded_frames.hpp"
#include "frame_picture.hpp"

// The JPEG bytes of frame `number`, 1..k_frame_count.
using FrameSource = std::function<std::span<const unsigned char>(int number)>;

// Starts decoding frames 1..k_frame_count into pictures when made; take() waits for them.
// Each thread pulls the next frame number, so the work spreads however long each takes.
class FrameDecoding {
public:
    // Returns at once; `threads` defaults to one for each core. `on_done`, when given, is
    // called once on a decoding thread when the last frame is finished or has failed.
    explicit FrameDecoding(FrameSource frames, std::function<void()> on_done = nullptr,
                           unsigned threads = std::thread::hardware_concurrency());
    FrameDecoding(const FrameDecoding&) = delete;
    FrameDecoding& operator=(const FrameDecoding&) = delete;

    // Waits for every frame and hands over frame i's picture at index i - 1. Raises
    // RuntimeError naming the first frame that failed. Call once.
    std::array<std::shared_ptr<const FramePicture>, k_frame_count> take();

private:
    void decode_frames();

    FrameSource frames_;
    std::function<void()> on_done_;
    std::array<std::shared_ptr<const FramePicture>, k_frame_count> decoded_;
    std::array<std::exception_ptr, k_frame_count> failed_;
    std::atomic<int> next_frame_{0};
    std::atomic<int> finished_{0};
    std::vector<std::jthread> decoders_;  // last, so it joins before the results go
};
