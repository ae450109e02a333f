// Typed text as the key handler's character codes.
#include <gtest/gtest.h>

#include "character_codes.hpp"

namespace {

// Each case holds a name for the failure trace, the UTF-8 input and the codes expected from it, in
// order.
struct TextRow {
    const char* name;
    const char* utf8;
    std::vector<std::int16_t> codes;
};

TEST(CharacterCodes, GivesOneCodePerCharacter) {
    // Codes above 0x7FFF come back as negative 16-bit values, so 0xFF0E is -242. Characters beyond
    // 16 bits and malformed bytes give no code.
    const TextRow rows[] = {
        {"a command character", ",", {44}},
        {"several characters in one event", "+-*", {43, 45, 42}},
        {"two-byte character", "\u00e9", {233}},
        {"minus sign", "\u2212", {0x2212}},
        {"above 0x7FFF wraps negative", "\uFF0E", {static_cast<std::int16_t>(0xFF0E - 0x10000)}},
        {"beyond 16 bits is dropped", "a\U0001F600b", {97, 98}},
        {"a stray continuation byte is skipped", "\x80.", {46}},
        {"a cut-off sequence ends the text", ".\xE2\x88", {46}},
        {"nothing", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(character_codes(row.utf8), row.codes);
    }
}

}  // namespace
