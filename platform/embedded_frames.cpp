// The frame pictures, found where the build's generated assembly put them.
#include "embedded_frames.hpp"

#include "runtime_error.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

static_assert(KALVENDROTH_EMBEDDED_FRAME_COUNT == k_frame_count,
              "cmake/EmbedFrames.cmake embeds a different number of frames than the program shows");

// All frames back to back, and the offset of each one's first byte, with one more
// entry for the end of the last (see cmake/EmbedFrames.cmake).
extern "C" const unsigned char kalvendroth_frame_bytes[];
extern "C" const std::uint64_t kalvendroth_frame_offsets[];

std::span<const unsigned char> embedded_frame(int number) {
    if (number < 1 || number > k_frame_count) {
        throw RuntimeError("no frame " + std::to_string(number) + ": the frames are numbered 1 to " +
                           std::to_string(k_frame_count));
    }
    const auto index = static_cast<std::size_t>(number - 1);
    const auto begin = static_cast<std::size_t>(kalvendroth_frame_offsets[index]);
    const auto end = static_cast<std::size_t>(kalvendroth_frame_offsets[index + 1]);
    return {kalvendroth_frame_bytes + begin, end - begin};
}
