// The picture size a JPEG file's frame header states, found without libjpeg.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

struct FrameSize {
    int width = 0;
    int height = 0;
};

// The width and height of the first frame header (SOFn), reaching it the way libjpeg
// does: bytes between markers and fill bytes are skipped, segments by their length.
// Nothing when the file has no frame header before its first scan or its end. Kept
// apart from the decoder's own reading so that the two can be held against each other.
inline std::optional<FrameSize> frame_size_of(std::span<const unsigned char> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    auto word_at = [&](std::size_t at) { return int{bytes[at]} << 8 | bytes[at + 1]; };
    for (;;) {
        unsigned char code = 0;
        do {  // 0xFF 0x00 is a stuffed byte, not a marker
            while (pos < bytes.size() && bytes[pos] != 0xFF) ++pos;
            while (pos < bytes.size() && bytes[pos] == 0xFF) ++pos;
            if (pos >= bytes.size()) return std::nullopt;
            code = bytes[pos++];
        } while (code == 0x00);

        bool frame_header = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame_header) {
            // Length, precision, height, width.
            if (bytes.size() - pos < 7) return std::nullopt;
            return FrameSize{word_at(pos + 5), word_at(pos + 3)};
        }
        if (code == 0xD9 || code == 0xDA) return std::nullopt;         // the end, or a scan
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
        if (bytes.size() - pos < 2) return std::nullopt;
        // A length below 2 skips only itself, as libjpeg's skip of unknown segments does.
        pos += std::max<std::size_t>(static_cast<std::size_t>(word_at(pos)), 2);
    }
}
