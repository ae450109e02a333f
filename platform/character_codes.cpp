// Typed text as the key handler's character codes.
#include "character_codes.hpp"

std::vector<std::int16_t> character_codes(std::string_view utf8) {
    std::vector<std::int16_t> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && lead < 0xC0) length = 1;  // a stray continuation byte: skip it
        // A sequence cut short at the end of the text ends the decoding, and its bytes give no
        // code.
        if (i + length > utf8.size()) break;
        // The lead byte keeps 7 - length payload bits. For "é", bytes C3 A9: 0xC3 & 0x1F = 3, then
        // 3 << 6 | 0x29 = 0xE9.
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        i += length;
        if (lead >= 0x80 && lead < 0xC0) continue;
        if (code <= 0xFFFF) codes.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(code)));
    }
    return codes;
}
