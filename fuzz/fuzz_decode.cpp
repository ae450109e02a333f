// The JPEG decoder on arbitrary bytes: a reasoned error or the picture its header describes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "jpeg_decoder.hpp"
#include "jpeg_frame_size.hpp"
#include "property.hpp"
#include "runtime_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> bytes(data, size);
    // The size is read by a parser that is separate from the decoder and runs before decoding, so
    // a successful decode can be compared with it.
    std::optional<FrameSize> stated = frame_size_of(bytes);
    DecodedImage image;
    try {
        image = decode_jpeg(bytes);
    } catch (const RuntimeError& error) {
        // A refusal passes only if it gives a non-empty, one-line reason; exceptions other than
        // RuntimeError are not caught here and reach the fuzzer.
        std::string reason = error.what();
        require(!reason.empty(), "the decoder refused the bytes without a reason");
        require(reason.find('\n') == std::string::npos, "the decoder's reason is not one line");
        return 0;
    }
    require(image.pixels != nullptr, "the decoder gave a picture without pixels");
    require(image.width > 0 && image.height > 0, "the decoder gave an empty picture");
    // The product is taken in 64 bits so that it cannot overflow int: for example, 65535 × 65535
    // is about 4.29e9, which is above INT_MAX.
    require(std::int64_t{image.width} * image.height <= k_max_picture_pixels,
            "the decoder went past k_max_picture_pixels");
    // A decoded picture needs a frame header ahead of the first scan, and its stated width and
    // height must match the decoded ones.
    if (!stated) property_broken("the decoder made a picture of bytes with no frame header before the image data");
    if (stated->width != image.width || stated->height != image.height)
        property_broken("the frame header says " + std::to_string(stated->width) + " x " +
                        std::to_string(stated->height) + ", the decoder gave " + std::to_string(image.width) + " x " +
                        std::to_string(image.height));
    // Pixels the decoder claims to have written are ours to read, up to the last one.
    volatile std::uint8_t last =
        image.pixels[static_cast<std::size_t>(image.pitch()) * static_cast<std::size_t>(image.height) - 1];
    (void)last;
    return 0;
}
