// Walks a JPEG file's marker segments and scans, without decoding anything.
#pragma once

#include <span>
#include <string>
#include <variant>

// What the frame header (SOFn) says about how the picture is coded.
struct FrameMarker {
    unsigned char code = 0;  // 0xC0 .. 0xCF, the n of SOFn
    int precision = 0;       // bits per sample
};

// The file's frame marker when the file is whole: it starts with SOI, its segments and
// scans hold together, and it ends exactly with EOI. Otherwise the fault, as a phrase.
std::variant<FrameMarker, std::string> walk_segments(std::span<const unsigned char> bytes);
