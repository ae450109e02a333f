// Making the frame pictures in parallel.
#include "frame_decoding.hpp"

#include <algorithm>
#include <string>

#include "runtime_error.hpp"

FrameDecoding::FrameDecoding(FrameSource frames, std::function<void()> on_done, unsigned threads)
    : frames_(std::move(frames)), on_done_(std::move(on_done)) {
    // The count is at least one thread, since hardware_concurrency() may report 0. It is at most
    // one thread for each frame, because a thread takes one frame at a time.
    unsigned count = std::clamp<unsigned>(threads, 1, k_frame_count);
    for (unsigned t = 0; t < count; ++t) decoders_.emplace_back([this] { decode_frames(); });
}

void FrameDecoding::decode_frames() {
    // Each thread claims frame numbers from the shared atomic counter until one passes the last,
    // so no two threads decode the same frame.
    for (int i; (i = next_frame_++) < k_frame_count;) {
        auto slot = static_cast<std::size_t>(i);
        try {
            decoded_[slot] = std::make_shared<const FramePicture>(decode_jpeg(frames_(i + 1)));
        } catch (...) {
            failed_[slot] = std::current_exception();
        }
        // The thread that finishes the last frame, decoded or failed, makes the single on_done
        // call.
        if (++finished_ == k_frame_count && on_done_) on_done_();
    }
}

std::array<std::shared_ptr<const FramePicture>, k_frame_count> FrameDecoding::take() {
    decoders_.clear();
    for (std::size_t i = 0; i < failed_.size(); ++i) {
        try {
            if (failed_[i]) std::rethrow_exception(failed_[i]);
        } catch (const std::exception& e) {
            throw RuntimeError("frame " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return std::move(decoded_);
}
