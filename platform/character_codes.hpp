// Typed text as the key handler's character codes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The character codes of typed text, one per character. Characters beyond 16 bits have
// no code and are dropped; those above 0x7FFF wrap to negative codes, as a signed
// 16-bit code does.
std::vector<std::int16_t> character_codes(std::string_view utf8);
