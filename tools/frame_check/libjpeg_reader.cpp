// Reads JPEG files with libjpeg, turning its errors and warnings into values.
#include "libjpeg_reader.hpp"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg's default error handler exits the process; this one jumps back to the caller
// instead. The jump only ever crosses libjpeg's own C frames.
struct ErrorTrap {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it points at the trap
    std::jmp_buf escape;
    bool warned;
    int warning_code;
    char warning_text[JMSG_LENGTH_MAX];
};

ErrorTrap& trap_of(j_common_ptr info) { return *reinterpret_cast<ErrorTrap*>(info->err); }

[[noreturn]] void jump_back(j_common_ptr info) { std::longjmp(trap_of(info).escape, 1); }

// Keeps the first warning rather than printing it; trace messages are dropped. Warnings
// in the headers count as much as in the data: the program's decoder stops on either.
void keep_warning(j_common_ptr info, int level) {
    ErrorTrap& trap = trap_of(info);
    if (level < 0 && !trap.warned) {
        trap.warned = true;
        trap.warning_code = info->err->msg_code;
        (*info->err->format_message)(info, trap.warning_text);
    }
}

struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};

    Decompressor() {
        info.err = jpeg_std_error(&trap.manager);
        trap.manager.error_exit = jump_back;
        trap.manager.emit_message = keep_warning;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }  // also fine if never created
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    LibjpegComplaint error() {
        char text[JMSG_LENGTH_MAX] = {};
        (*trap.manager.format_message)(reinterpret_cast<j_common_ptr>(&info), text);
        return {trap.manager.msg_code, text};
    }
};

// The two functions below hold only trivially destructible locals, since libjpeg's
// errors longjmp back into them.

bool read_header(Decompressor& jpeg, const unsigned char* data, unsigned long size) {
    if (setjmp(jpeg.trap.escape) != 0) {
        return false;
    }
    jpeg_create_decompress(&jpeg.info);
    jpeg_mem_src(&jpeg.info, data, size);
    jpeg_read_header(&jpeg.info, TRUE);
    return true;
}

bool decode_rest(Decompressor& jpeg) {
    if (setjmp(jpeg.trap.escape) != 0) {
        return false;
    }
    jpeg_start_decompress(&jpeg.info);
    // From libjpeg's pool, which jpeg_destroy_decompress frees, however the decoding ends.
    JDIMENSION const row_size = jpeg.info.output_width * static_cast<JDIMENSION>(jpeg.info.output_components);
    JSAMPARRAY row =
        (*jpeg.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&jpeg.info), JPOOL_IMAGE, row_size, 1);
    while (jpeg.info.output_scanline < jpeg.info.output_height) {
        jpeg_read_scanlines(&jpeg.info, row, 1);
    }
    jpeg_finish_decompress(&jpeg.info);
    return true;
}

}  // namespace

std::variant<JpegHeader, LibjpegComplaint> read_jpeg_header(std::span<const unsigned char> bytes) {
    Decompressor jpeg;
    if (!read_header(jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()))) {
        return jpeg.error();
    }
    return JpegHeader{jpeg.info.image_width, jpeg.info.image_height, jpeg.info.num_components};
}

std::optional<LibjpegComplaint> find_decode_complaint(std::span<const unsigned char> bytes) {
    Decompressor jpeg;
    if (!read_header(jpeg, bytes.data(), static_cast<unsigned long>(bytes.size())) || !decode_rest(jpeg)) {
        return jpeg.error();
    }
    if (jpeg.trap.warned) {
        return LibjpegComplaint{jpeg.trap.warning_code, jpeg.trap.warning_text};
    }
    return std::nullopt;
}
