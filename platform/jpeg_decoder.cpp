// JPEG decoding on libjpeg-turbo.
#include "jpeg_decoder.hpp"

#include <string>

#include <turbojpeg.h>

#include "runtime_error.hpp"

namespace {

// Owns one TurboJPEG decompression handle for a single decode_jpeg call. Each call, on any thread,
// has its own handle and frees it however the call ends.
struct Decompressor {
    tjhandle handle = tjInitDecompress();
    ~Decompressor() {
        if (handle) tjDestroy(handle);
    }
    // Adds TurboJPEG's message for this handle's last error to the reason.
    [[noreturn]] void fail(const char* what) const {
        throw RuntimeError(std::string(what) + ": " + tjGetErrorStr2(handle));
    }
};

}  // namespace

DecodedImage decode_jpeg(std::span<const unsigned char> bytes) {
    Decompressor jpeg;
    if (!jpeg.handle) throw RuntimeError("cannot start the JPEG decoder");
    // TurboJPEG takes a non-const pointer but only reads the input.
    auto* data = const_cast<unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());

    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(jpeg.handle, data, size, &width, &height, &subsampling, &colorspace) != 0)
        jpeg.fail("not a JPEG image");
    // This is checked before allocating. Width times height is formed in 64 bits, so a header
    // claiming 65535 x 65535 is refused instead of overflowing int.
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > k_max_picture_pixels)
        throw RuntimeError("JPEG image of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is too large");

    // Four bytes a pixel, rows packed at pitch() with no padding. The buffer is left uninitialised
    // for the decoder to fill.
    DecodedImage image{width, height,
                       std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(width) *
                                                                      static_cast<std::size_t>(height) * 4)};
    // A warning means damaged data, such as a file cut short: stop rather than show grey.
    if (tjDecompress2(jpeg.handle, data, size, image.pixels.get(), width, image.pitch(), height, TJPF_BGRX,
                      TJFLAG_STOPONWARNING | TJFLAG_ACCURATEDCT) != 0)
        jpeg.fail("damaged JPEG image");
    return image;
}
