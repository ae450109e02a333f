// Decides whether JPEG files may become the program's frames.
#include "frame_check.hpp"

#include "jpeg_segments.hpp"
#include "libjpeg_reader.hpp"

#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// How a frame header other than SOF0 codes the picture.
std::string coding_of(unsigned char sof) {
    switch (sof) {
    case 0xC1: return "extended sequential";
    case 0xC2: return "progressive";
    case 0xC3: return "lossless";
    case 0xC5: return "hierarchical";
    case 0xC6: return "hierarchical, progressive";
    case 0xC7: return "hierarchical, lossless";
    case 0xC9: return "arithmetic";
    case 0xCA: return "progressive, arithmetic";
    case 0xCB: return "lossless, arithmetic";
    case 0xCD: return "hierarchical, arithmetic";
    case 0xCE: return "hierarchical, progressive, arithmetic";
    case 0xCF: return "hierarchical, lossless, arithmetic";
    default: return "unknown coding";
    }
}

std::optional<std::vector<unsigned char>> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> check_jpeg(std::span<const unsigned char> bytes) {
    // Structure first: a cut-short file would otherwise show up as whatever libjpeg
    // trips over first.
    const auto walk = walk_segments(bytes);
    if (const auto* fault = std::get_if<std::string>(&walk)) {
        return *fault;
    }

    // The frame marker and precision come from our own walk: this libjpeg only reads
    // 8-bit pictures and refuses lossless and hierarchical ones before it says why.
    const auto& sof = std::get<FrameMarker>(walk);
    if (sof.code != 0xC0) {
        std::string coding = coding_of(sof.code);
        if (sof.precision != 8) {
            coding += ", " + std::to_string(sof.precision) + "-bit";
        }
        return "not baseline (" + coding + ")";
    }
    if (sof.precision != 8) {
        return "not 8-bit (" + std::to_string(sof.precision) + "-bit samples)";
    }

    const auto read = read_jpeg_header(bytes);
    if (const auto* complaint = std::get_if<LibjpegComplaint>(&read)) {
        return "unreadable header (libjpeg: " + complaint->message + ")";
    }
    const auto& header = std::get<JpegHeader>(read);
    if (header.components != 3) {
        return "not three components (" + std::to_string(header.components) + ")";
    }
    if (header.width != k_frame_width || header.height != k_frame_height) {
        return "not " + std::to_string(k_frame_width) + "x" + std::to_string(k_frame_height) + " (" +
               std::to_string(header.width) + "x" + std::to_string(header.height) + ")";
    }

    // A file cut inside its image data and patched with an EOI looks whole from outside.
    if (const auto complaint = find_decode_complaint(bytes)) {
        if (complaint->code == JWRN_HIT_MARKER) {
            return "truncated (image data cut short)";
        }
        return "corrupt image data (libjpeg: " + complaint->message + ")";
    }
    return std::nullopt;
}

std::vector<std::string> check_frames(const std::filesystem::path& dir, int count) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        return {dir.string() + ": no such folder"};
    }
    std::vector<std::string> faults;
    for (int number = 1; number <= count; ++number) {
        const auto path = dir / (std::to_string(number) + ".jpg");
        const auto report = [&](const std::string& fault) { faults.push_back(path.string() + ": " + fault); };
        if (!std::filesystem::exists(path, error)) {
            report("missing");
        } else if (!std::filesystem::is_regular_file(path, error)) {
            report("not a file");
        } else if (const auto bytes = read_file(path); !bytes) {
            report("cannot be read");
        } else if (const auto fault = check_jpeg(*bytes)) {
            report(*fault);
        }
    }
    return faults;
}
