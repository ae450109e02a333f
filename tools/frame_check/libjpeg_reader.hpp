// Reads JPEG files with libjpeg, turning its errors and warnings into values.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

struct JpegHeader {
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;
};

// An error or warning from libjpeg: its message code (J_MESSAGE_CODE) and its text.
struct LibjpegComplaint {
    int code = 0;
    std::string message;
};

// What jpeg_read_header makes of the file, or why it could not.
std::variant<JpegHeader, LibjpegComplaint> read_jpeg_header(std::span<const unsigned char> bytes);

// Decodes the whole picture and gives libjpeg's first error or warning about the image
// data, if any. Warnings matter: libjpeg only warns about data that is cut short.
std::optional<LibjpegComplaint> find_decode_complaint(std::span<const unsigned char> bytes);
