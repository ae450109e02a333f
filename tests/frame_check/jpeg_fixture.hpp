// Encodes small made-up pictures as JPEG files, to check the checker against.
#pragma once

#include <cstddef>
#include <vector>

struct JpegOptions {
    unsigned width = 1000;
    unsigned height = 600;
    int components = 3;  // 1 grey, 3 colour, 4 CMYK
    bool progressive = false;
    bool arithmetic = false;
    unsigned restart_interval = 0;  // in MCUs; 0 for none
    int quality = 90;
    unsigned seed = 1;  // pictures with different seeds differ
};

// A JPEG file of a noisy gradient; the noise makes the coder stuff 0xFF bytes.
std::vector<unsigned char> encode_jpeg(const JpegOptions& options);

// A baseline 1000x600 colour JPEG: a frame that the checker must take.
const std::vector<unsigned char>& valid_frame();

// Where the first marker with this code sits (its 0xFF byte), searching up to the first
// scan: at the fixture's qualities libjpeg writes no other 0xFF bytes there.
std::size_t marker_offset(const std::vector<unsigned char>& jpeg, unsigned char code);
