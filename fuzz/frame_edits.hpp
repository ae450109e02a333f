// A good frame made at run time, and fuzz inputs read as edits of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <turbojpeg.h>

#include "frame_check.hpp"
#include "property.hpp"

// A frame the checker must pass: baseline, 8-bit, three components, the frame size, with
// a JFIF header, as cjpeg and most tools write them. Smooth bands keep it small.
inline std::vector<unsigned char> make_good_frame() {
    std::vector<unsigned char> rgb(std::size_t{k_frame_width} * k_frame_height * 3);
    for (std::size_t y = 0; y < k_frame_height; ++y)
        for (std::size_t x = 0; x < k_frame_width; ++x) {
            unsigned char* pixel = &rgb[(y * k_frame_width + x) * 3];
            pixel[0] = static_cast<unsigned char>(x * 255 / (k_frame_width - 1));
            pixel[1] = static_cast<unsigned char>(y * 255 / (k_frame_height - 1));
            pixel[2] = static_cast<unsigned char>(255 - pixel[0]);
        }
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (!encoder || tjCompress2(encoder, rgb.data(), static_cast<int>(k_frame_width), 0,
                                static_cast<int>(k_frame_height), TJPF_RGB, &jpeg, &size, TJSAMP_420, 10, 0) != 0)
        property_broken("cannot encode the good frame");
    std::vector<unsigned char> frame(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(encoder);
    if (auto fault = check_jpeg(frame)) property_broken("the checker refuses the good frame: " + *fault);
    return frame;
}

inline const std::vector<unsigned char>& good_frame() {
    static const std::vector<unsigned char> frame = make_good_frame();
    return frame;
}

// Inputs that start with this byte are edits of the good frame. No JPEG file starts with
// it, so no raw input is lost; and from a good frame the fuzzer reaches the checker's
// last stages, and a pass, far more often than from scratch.
inline constexpr std::uint8_t k_edit_tag = 0xA5;

// The good frame with the edits applied. Each edit is an operation byte and a two-byte
// offset: 0 overwrites one byte with the next input byte, 1 inserts the next 1..16 input
// bytes (the count from a length byte), 2 erases 1..16 bytes.
inline std::vector<unsigned char> edited_frame(std::span<const std::uint8_t> edits) {
    std::vector<unsigned char> frame = good_frame();
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < edits.size() ? edits[at++] : 0; };
    while (at < edits.size()) {
        int operation = next() % 3;
        std::size_t offset = std::size_t{next()} << 8;
        offset = (offset | next()) % (frame.size() + 1);
        if (operation == 0) {
            std::uint8_t value = next();
            if (offset < frame.size()) frame[offset] = value;
        } else if (operation == 1) {
            std::size_t count = std::size_t{next()} % 16 + 1;
            std::vector<unsigned char> inserted;
            while (inserted.size() < count && at < edits.size()) inserted.push_back(next());
            frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(offset), inserted.begin(), inserted.end());
        } else {
            std::size_t count = std::min(std::size_t{next()} % 16 + 1, frame.size() - offset);
            frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(offset),
                        frame.begin() + static_cast<std::ptrdiff_t>(offset + count));
        }
    }
    return frame;
}
