// A frame picture: decoded pixels, and where in each row they are not white.
#include "frame_picture.hpp"

#include <cstring>

namespace {

// Only red, green and blue count: the window's fourth byte is never seen.
bool white(const std::uint8_t* pixel) {
    std::uint32_t value;
    std::memcpy(&value, pixel, sizeof value);
    return (value & 0x00FFFFFFu) == 0x00FFFFFFu;
}

}  // namespace

FramePicture::FramePicture(DecodedImage image) : image_(std::move(image)) {
    const int width = image_.width;
    ink_.resize(static_cast<std::size_t>(image_.height));
    for (int row = 0; row < image_.height; ++row) {
        const std::uint8_t* pixels =
            image_.pixels.get() + static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.pitch());
        int begin = 0, end = width;
        while (begin < end && white(pixels + begin * 4)) ++begin;
        while (end > begin && white(pixels + (end - 1) * 4)) --end;
        if (begin == end) begin = end = 0;
        ink_[static_cast<std::size_t>(row)] = {static_cast<std::int16_t>(begin), static_cast<std::int16_t>(end)};
    }
}
