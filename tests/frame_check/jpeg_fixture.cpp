// Encodes small made-up pictures as JPEG files, to check the checker against.
#include "jpeg_fixture.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace {

// The manager comes first, so the jpeg_error_mgr pointer that libjpeg keeps in info->err can be
// cast back to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// libjpeg calls error_exit on a fatal error; jumping back makes setjmp in compress return 1
// instead of letting the process exit.
[[noreturn]] void jump_back(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1); }

// The same options always give the same bytes: a gradient plus noise from a seeded generator. The
// channels of each pixel are interleaved, row by row. For example, at x = 500 of width 1000 in
// channel 0, the gradient is 254/2 = 127, and state >> 26 adds 0 to 63.
std::vector<unsigned char> make_pixels(const JpegOptions& options) {
    const auto channels = static_cast<std::size_t>(options.components);
    std::vector<unsigned char> pixels(std::size_t{options.width} * options.height * channels);
    unsigned state = options.seed * 2654435761U + 1;
    std::size_t i = 0;
    for (unsigned y = 0; y < options.height; ++y) {
        for (unsigned x = 0; x < options.width; ++x) {
            for (std::size_t c = 0; c < channels; ++c) {
                state = state * 1664525U + 1013904223U;
                const unsigned gradient = (x * 255U / options.width + y * 255U / options.height * unsigned(c)) / 2;
                pixels[i++] = static_cast<unsigned char>(gradient + (state >> 26));
            }
        }
    }
    return pixels;
}

// Holds only trivially destructible locals, as libjpeg's errors longjmp into it.
bool compress(jpeg_compress_struct& info, ErrorTrap& trap, const JpegOptions& options, unsigned char* pixels,
              unsigned char** out, unsigned long* size) {
    // setjmp returns 0 on the way in and nonzero after jump_back; then info is half built, and the
    // caller still destroys it.
    if (setjmp(trap.escape) != 0) {
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = options.width;
    info.image_height = options.height;
    info.input_components = options.components;
    info.in_color_space = options.components == 1 ? JCS_GRAYSCALE : options.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    info.restart_interval = options.restart_interval;
    // TRUE writes a full set of tables, so the file stands on its own.
    jpeg_start_compress(&info, TRUE);
    JDIMENSION const stride = options.width * static_cast<JDIMENSION>(options.components);
    // One row per call; jpeg_write_scanlines advances next_scanline until every row is written.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels + std::size_t{info.next_scanline} * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::vector<unsigned char> encode_jpeg(const JpegOptions& options) {
    auto pixels = make_pixels(options);
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jump_back;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool done = compress(info, trap, options, pixels.data(), &out, &size);
    std::string message;
    // The message is formatted before jpeg_destroy_compress, because it is read from info's error
    // state.
    if (!done) {
        char text[JMSG_LENGTH_MAX] = {};
        (*trap.manager.format_message)(reinterpret_cast<j_common_ptr>(&info), text);
        message = text;
    }
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> jpeg;
    if (done) {
        jpeg.assign(out, out + size);
    }
    // The buffer from jpeg_mem_dest is freed only after it has been copied, on success and on
    // failure alike.
    std::free(out);
    if (!done) {
        throw std::runtime_error("encoding the test picture failed: " + message);
    }
    return jpeg;
}

const std::vector<unsigned char>& valid_frame() {
    // Encoded once, on the first call, with the default options; later calls share the same bytes.
    static const std::vector<unsigned char> frame = encode_jpeg({});
    return frame;
}

// Only headers are searched: the loop stops at the start-of-scan marker and throws if the code was
// not found before it. Because the code test comes first, asking for 0xDA itself returns the
// offset of the scan header.
std::size_t marker_offset(const std::vector<unsigned char>& jpeg, unsigned char code) {
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) {
            return i;
        }
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            break;
        }
    }
    throw std::runtime_error("the test picture has no marker " + std::to_string(code) + " before its scan");
}
