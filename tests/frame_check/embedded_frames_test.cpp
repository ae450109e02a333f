// embedded_frame against the frame files that the build linked into the program.
#include "embedded_frames.hpp"
#include "runtime_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // EXPECT, not ASSERT: a missing file marks the test as failed and gives empty bytes, so the
    // size comparison then fails for that frame.
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedFrame, EachNumberHoldsTheFileOfThatNumber) {
    for (int number = 1; number <= k_frame_count; ++number) {
        SCOPED_TRACE("frame " + std::to_string(number));
        const auto file = read_file(std::filesystem::path(KALVENDROTH_FRAMES_DIR) / (std::to_string(number) + ".jpg"));
        const auto frame = embedded_frame(number);
        // The size is asserted first so that std::equal never reads beyond the end of the file's
        // bytes.
        ASSERT_EQ(frame.size(), file.size());
        EXPECT_TRUE(std::equal(frame.begin(), frame.end(), file.begin()));
    }
}

class EmbeddedFrameOutOfRange : public testing::TestWithParam<int> {};

TEST_P(EmbeddedFrameOutOfRange, ThrowsNamingTheNumber) {
    const int number = GetParam();
    try {
        embedded_frame(number);
        FAIL() << "no error for frame " << number;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(std::string(error.what()), "no frame " + std::to_string(number) + ": the frames are numbered 1 to " +
                                                 std::to_string(k_frame_count));
    }
}

// Checks just outside 1 to k_frame_count and the two ends of int; each must be refused with the
// same message naming the number.
INSTANTIATE_TEST_SUITE_P(Numbers, EmbeddedFrameOutOfRange, testing::Values(0, -1, k_frame_count + 1, INT_MIN, INT_MAX));

}  // namespace
