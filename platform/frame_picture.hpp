// A frame picture: decoded pixels, and where in each row they are not white.
#pragma once

#include <cstdint>
#include <vector>

#include "jpeg_decoder.hpp"
#include "picture.hpp"

// The columns [begin, end) of one row outside which a frame is white; begin == end where
// the whole row is.
struct InkSpan {
    std::int16_t begin = 0;
    std::int16_t end = 0;
};

// The decoded pixels are the picture: showing it copies them straight into the window,
// and no other copy of a frame is made. The engine stands on white, so between two frames
// only the union of their ink needs copying for the window to show the second exactly.
class FramePicture final : public Picture {
public:
    // Finds each row's ink: a pass over the pixels, made once before the picture is shown.
    explicit FramePicture(DecodedImage image);

    const DecodedImage& image() const { return image_; }
    // One span for each row.
    const std::vector<InkSpan>& ink() const { return ink_; }

private:
    DecodedImage image_;
    std::vector<InkSpan> ink_;
};
