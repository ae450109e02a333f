// Decoding a JPEG frame into pixels the window takes as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

// 32-bit pixels, bytes blue, green, red, unused: on a little-endian machine that is
// SDL_PIXELFORMAT_XRGB8888, the window's own format on X11, so showing one is a plain copy.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;

    int pitch() const { return width * 4; }
};

// The largest picture decode_jpeg() accepts, so that a corrupt header cannot ask for
// an allocation of any size.
inline constexpr std::int64_t k_max_picture_pixels = 4096 * 4096;

// Decodes a JPEG image. Raises RuntimeError with a short reason for bytes that are not
// a complete, decodable JPEG (a truncated one included) or one beyond k_max_picture_pixels.
// Safe to call from several threads at once.
DecodedImage decode_jpeg(std::span<const unsigned char> bytes);
