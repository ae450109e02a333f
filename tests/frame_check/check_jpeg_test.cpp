// check_jpeg on frames made fit and unfit in each way the build must catch.
#include "frame_check.hpp"
#include "jpeg_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// make builds the bytes only when the test runs; expected is the exact text check_jpeg must
// return.
struct FaultCase {
    const char* name;
    std::function<Bytes()> make;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

// Two marker bytes and two length bytes come before the precision, so sof + 1 is the marker code
// and sof + 4 the sample precision. The rest of the header is left as encoded; for example, code
// 0xC2 makes a baseline frame claim to be progressive.
Bytes with_frame_marker(unsigned char code, unsigned char precision = 8) {
    Bytes jpeg = valid_frame();
    std::size_t const sof = marker_offset(jpeg, 0xC0);
    jpeg[sof + 1] = code;
    jpeg[sof + 4] = precision;
    return jpeg;
}

// Returns the first size bytes of the fit frame; size must not exceed the frame's length.
Bytes cut(std::size_t size) {
    const Bytes& jpeg = valid_frame();
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(size));
}

// jpeg is taken by value, so the frame shared by valid_frame stays unchanged.
Bytes plus(Bytes jpeg, const Bytes& tail) {
    jpeg.insert(jpeg.end(), tail.begin(), tail.end());
    return jpeg;
}

// clang-format off
const std::vector<FaultCase> fault_cases = {
    {"empty", [] { return Bytes{}; }, "not a JPEG (no start-of-image marker)"},
    {"png", [] { return Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }, "not a JPEG (no start-of-image marker)"},
    {"soi_only", [] { return Bytes{0xFF, 0xD8}; }, "truncated (cut short in the headers)"},
    {"cut_inside_frame_header", [] { return cut(marker_offset(valid_frame(), 0xC0) + 6); },
     "truncated (cut short in the headers)"},
    {"cut_inside_scan_header", [] { return cut(marker_offset(valid_frame(), 0xDA) + 3); },
     "truncated (cut short in the headers)"},
    {"cut_in_half", [] { return cut(valid_frame().size() / 2); }, "truncated (no end-of-image marker)"},
    {"no_eoi", [] { return cut(valid_frame().size() - 2); }, "truncated (no end-of-image marker)"},
    {"half_of_eoi", [] { return cut(valid_frame().size() - 1); }, "truncated (no end-of-image marker)"},
    {"cut_then_eoi", [] { return plus(cut(valid_frame().size() * 3 / 5), {0xFF, 0xD9}); },
     "truncated (image data cut short)"},
    {"one_byte_after_eoi", [] { return plus(valid_frame(), {0x00}); }, "1 byte after the end-of-image marker"},
    {"second_eoi", [] { return plus(valid_frame(), {0xFF, 0xD9}); }, "2 bytes after the end-of-image marker"},
    {"second_picture_after_eoi", [] { return plus(valid_frame(), valid_frame()); },
     std::to_string(valid_frame().size()) + " bytes after the end-of-image marker"},
    {"no_eoi_before_any_scan", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xD9}; },
     "no image data (end-of-image marker before any scan)"},
    {"garbage_where_a_marker_belongs",
     [] {
         Bytes jpeg = valid_frame();
         // The zero goes right after the start-of-image marker, so the 0xFF of the next marker is
         // expected at byte 2 and is not found there.
         jpeg.insert(jpeg.begin() + 2, 0x00);
         return jpeg;
     },
     "corrupt (no marker at byte 2)"},
    {"frame_header_renamed_app15", [] { return with_frame_marker(0xEF); },
     "corrupt (image data before the frame header)"},
    {"sof1_extended_sequential", [] { return with_frame_marker(0xC1); }, "not baseline (extended sequential)"},
    {"sof1_12_bit", [] { return with_frame_marker(0xC1, 12); }, "not baseline (extended sequential, 12-bit)"},
    {"sof2_progressive", [] { return with_frame_marker(0xC2); }, "not baseline (progressive)"},
    {"sof3_lossless", [] { return with_frame_marker(0xC3); }, "not baseline (lossless)"},
    {"sof5_hierarchical", [] { return with_frame_marker(0xC5); }, "not baseline (hierarchical)"},
    {"sof9_arithmetic", [] { return with_frame_marker(0xC9); }, "not baseline (arithmetic)"},
    {"encoded_progressive", [] { return encode_jpeg({.progressive = true}); }, "not baseline (progressive)"},
    {"encoded_arithmetic", [] { return encode_jpeg({.arithmetic = true}); }, "not baseline (arithmetic)"},
    {"encoded_progressive_arithmetic", [] { return encode_jpeg({.progressive = true, .arithmetic = true}); },
     "not baseline (progressive, arithmetic)"},
    {"sof0_12_bit", [] { return with_frame_marker(0xC0, 12); }, "not 8-bit (12-bit samples)"},
    {"grey", [] { return encode_jpeg({.components = 1}); }, "not three components (1)"},
    {"cmyk", [] { return encode_jpeg({.components = 4}); }, "not three components (4)"},
    {"640x480", [] { return encode_jpeg({.width = 640, .height = 480}); }, "not 1000x600 (640x480)"},
    {"turned_600x1000", [] { return encode_jpeg({.width = 600, .height = 1000}); }, "not 1000x600 (600x1000)"},
    {"one_row_more", [] { return encode_jpeg({.height = 601}); }, "not 1000x600 (1000x601)"},
    {"one_column_fewer", [] { return encode_jpeg({.width = 999}); }, "not 1000x600 (999x600)"},
    {"undefined_quantisation_table",
     [] {
         // Only a decode notices that table 3 is missing, so the expected text is libjpeg's own
         // message.
         Bytes jpeg = valid_frame();
         // Marker, length, precision, height, width, count; then the first component's
         // id and sampling before its table number.
         jpeg[marker_offset(jpeg, 0xC0) + 12] = 3;
         return jpeg;
     },
     "corrupt image data (libjpeg: Quantization table 0x03 was not defined)"},
    // The program's decoder refuses what libjpeg only warns about, in the headers too.
    {"unknown_jfif_revision",
     [] {
         // Only the major version changes; the minor version stays as encoded, which gives "2.01"
         // in the message.
         Bytes jpeg = valid_frame();
         jpeg[marker_offset(jpeg, 0xE0) + 9] = 2;  // marker, length, "JFIF\0", then the major version
         return jpeg;
     },
     "corrupt image data (libjpeg: Warning: unknown JFIF revision number 2.01)"},
};
// clang-format on

class CheckJpegFault : public testing::TestWithParam<FaultCase> {};

// check_jpeg returns the fault as text, or nullopt for a fit frame.
TEST_P(CheckJpegFault, NamesTheFault) { EXPECT_EQ(check_jpeg(GetParam().make()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Frames, CheckJpegFault, testing::ValuesIn(fault_cases),
                         [](const testing::TestParamInfo<FaultCase>& test) { return std::string(test.param.name); });

struct FitCase {
    const char* name;
    JpegOptions options;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }

// Restart markers and the quality extremes change the scan's bytes but not what the check
// requires, so all of these must pass.
const std::vector<FitCase> fit_cases = {
    {"plain", {}},
    {"restart_every_mcu", {.restart_interval = 1}},
    {"restart_every_seven_mcus", {.restart_interval = 7}},
    {"best_quality", {.quality = 100}},
    {"poor_quality", {.quality = 10}},
};

class CheckJpegFit : public testing::TestWithParam<FitCase> {};

TEST_P(CheckJpegFit, Passes) {
    const Bytes jpeg = encode_jpeg(GetParam().options);
    EXPECT_EQ(check_jpeg(jpeg), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Frames, CheckJpegFit, testing::ValuesIn(fit_cases),
                         [](const testing::TestParamInfo<FitCase>& test) { return std::string(test.param.name); });

// The scan of a fit frame holds the byte pairs that a careless search for the end
// mistakes for markers; the check must read past them.
TEST(CheckJpeg, ReadsPastStuffedBytesAndRestartMarkers) {
    // A restart interval of 1 puts a restart marker after every MCU, so the scan cycles through
    // the codes 0xD0 to 0xD7.
    const Bytes jpeg = encode_jpeg({.restart_interval = 1});
    // The search starts at the scan header, so header bytes that happen to form these pairs do not
    // count.
    const auto scan = jpeg.begin() + static_cast<std::ptrdiff_t>(marker_offset(jpeg, 0xDA));
    const auto has_pair = [&](unsigned char second) {
        Bytes const pair{0xFF, second};
        return std::search(scan, jpeg.end(), pair.begin(), pair.end()) != jpeg.end();
    };
    // These ASSERTs make sure the picture really holds a stuffed 0xFF 0x00 and the first and last
    // restart codes; without them the final check could pass without testing anything.
    ASSERT_TRUE(has_pair(0x00));
    ASSERT_TRUE(has_pair(0xD0));
    ASSERT_TRUE(has_pair(0xD7));
    EXPECT_EQ(check_jpeg(jpeg), std::nullopt);
}

}  // namespace
