// The frame checker on arbitrary bytes: a one-line reason or a pass the decoder agrees with.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frame_check.hpp"
#include "frame_edits.hpp"
#include "jpeg_decoder.hpp"
#include "property.hpp"
#include "runtime_error.hpp"

namespace {

void check(std::span<const unsigned char> bytes) {
    auto fault = check_jpeg(bytes);
    if (fault) {
        // The reason ends up after "<dir>/<n>.jpg: " on a line of the build's output.
        require(!fault->empty(), "the checker refused the bytes without a reason");
        for (char c : *fault)
            if (static_cast<unsigned char>(c) < 0x20)
                property_broken("the checker's reason is not one line of text: " + *fault);
        return;
    }
    // A frame the checker lets in is one the program will decode at start-up.
    try {
        DecodedImage image = decode_jpeg(bytes);
        if (image.width != static_cast<int>(k_frame_width) || image.height != static_cast<int>(k_frame_height))
            property_broken("the checker passed a frame that decodes to " + std::to_string(image.width) + " x " +
                            std::to_string(image.height));
    } catch (const RuntimeError& error) {
        property_broken(std::string("the checker passed a frame the decoder refuses: ") + error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == k_edit_tag) {
        std::vector<unsigned char> frame = edited_frame(std::span(data + 1, size - 1));
        check(frame);
    } else {
        check(std::span(data, size));
    }
    return 0;
}
