// Walks a JPEG file's marker segments and scans, without decoding anything.
#include "jpeg_segments.hpp"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr unsigned char k_marker = 0xFF;
constexpr unsigned char k_soi = 0xD8;
constexpr unsigned char k_eoi = 0xD9;
constexpr unsigned char k_sos = 0xDA;
constexpr unsigned char k_tem = 0x01;

// Restart markers take no length, both between segments and inside scan data.
bool is_restart(unsigned char code) { return code >= 0xD0 && code <= 0xD7; }

// SOF0..SOF15, less the three codes in that range that mean something else.
bool is_frame_header(unsigned char code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

std::string at_byte(std::size_t offset) { return " at byte " + std::to_string(offset); }

// Gives two upper-case hex digits, so 0 becomes "0x00". Eight chars hold "0xFF" and its
// terminator.
std::string hex(unsigned char code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// Skips entropy-coded data from `pos` to the marker that ends the scan. Stuffed zero
// bytes and restart markers belong to the data; returns where the ending 0xFF is, or
// nothing when the data runs out first.
std::optional<std::size_t> skip_scan(std::span<const unsigned char> bytes, std::size_t pos) {
    while (pos < bytes.size()) {
        // memchr jumps straight to the next 0xFF, so plain data bytes are never looked at one by
        // one.
        const auto* found =
            static_cast<const unsigned char*>(std::memchr(bytes.data() + pos, k_marker, bytes.size() - pos));
        if (found == nullptr) {
            return std::nullopt;
        }
        pos = static_cast<std::size_t>(found - bytes.data());
        // A 0xFF as the last byte has no code after it, so the data has run out.
        if (pos + 1 >= bytes.size()) {
            return std::nullopt;
        }
        const unsigned char next = bytes[pos + 1];
        if (next == 0x00 || is_restart(next)) {
            // FF 00 is a stuffed data byte and FF D0..D7 a restart; both are skipped whole.
            pos += 2;
        } else if (next == k_marker) {
            pos += 1;  // fill byte before a marker
        } else {
            // The returned position is the 0xFF itself, so the walk reads that marker afresh, fill
            // bytes included.
            return pos;
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<FrameMarker, std::string> walk_segments(std::span<const unsigned char> bytes) {
    if (bytes.size() < 2 || bytes[0] != k_marker || bytes[1] != k_soi) {
        return "not a JPEG (no start-of-image marker)";
    }
    // `frame` keeps the one frame header seen. `scanned` records whether a scan has passed, which
    // decides both the truncation message and whether end-of-image is accepted.
    std::optional<FrameMarker> frame;
    bool scanned = false;
    std::size_t pos = 2;
    for (;;) {
        if (pos >= bytes.size()) {
            return scanned ? "truncated (no end-of-image marker)" : "truncated (cut short in the headers)";
        }
        if (bytes[pos] != k_marker) {
            return "corrupt (no marker" + at_byte(pos) + ")";
        }
        std::size_t const marker_at = pos;
        // Any run of 0xFF fill bytes before the code is skipped. `marker_at` keeps the first of
        // them for messages.
        while (pos < bytes.size() && bytes[pos] == k_marker) {
            ++pos;
        }
        if (pos >= bytes.size()) {
            return "truncated (cut short in the headers)";
        }
        const unsigned char code = bytes[pos++];

        if (code == k_eoi) {
            if (!scanned) {
                return "no image data (end-of-image marker before any scan)";
            }
            std::size_t const extra = bytes.size() - pos;
            if (extra != 0) {
                return std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the end-of-image marker";
            }
            return *frame;
        }
        // Outside a scan, a second start-of-image or FF 00 is no valid marker.
        if (code == k_soi || code == 0x00) {
            return "corrupt (unexpected marker " + hex(code) + at_byte(marker_at) + ")";
        }
        if (code == k_tem || is_restart(code)) {
            continue;  // stand-alone markers carry no length
        }

        if (bytes.size() - pos < 2) {
            return "truncated (cut short in the headers)";
        }
        // The length is big-endian and counts its own two bytes, so bytes 00 11 give 17. Below 2
        // it is corrupt, and pos + length reaches the next marker.
        std::size_t const length = std::size_t{bytes[pos]} << 8 | bytes[pos + 1];
        if (length < 2) {
            return "corrupt (marker segment of length " + std::to_string(length) + at_byte(marker_at) + ")";
        }
        if (bytes.size() - pos < length) {
            return "truncated (cut short in the headers)";
        }
        if (is_frame_header(code)) {
            if (frame) {
                return "corrupt (second frame header" + at_byte(marker_at) + ")";
            }
            // Length, precision, height, width, component count.
            if (length < 8) {
                return "corrupt (frame header too short" + at_byte(marker_at) + ")";
            }
            // Precision is the byte after the length; the length check and the bounds check above
            // keep it inside the buffer.
            frame = FrameMarker{code, bytes[pos + 2]};
        }
        pos += length;

        // Scan data follows its header with no length, so skip_scan finds its end. Then the loop
        // goes on, so a file may hold more than one scan.
        if (code == k_sos) {
            if (!frame) {
                return "corrupt (image data before the frame header)";
            }
            scanned = true;
            const auto end = skip_scan(bytes, pos);
            if (!end) {
                return "truncated (no end-of-image marker)";
            }
            pos = *end;
        }
    }
}
