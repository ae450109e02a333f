// Where Picture1 lies in the window, and how window positions and typed text become its events' terms.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The window's client area is one frame; Picture1 covers it with a 2-pixel border, so
// its inner area is 3 pixels narrower and lower than a frame.
inline constexpr int k_client_width = 1000;
inline constexpr int k_client_height = 600;
inline constexpr int k_picture_border = 2;
inline constexpr int k_inner_width = 997;
inline constexpr int k_inner_height = 597;

struct ScalePoint {
    float x;
    float y;
};

// A client-area pixel in Picture1's own scale: 0.015 units a column and 0.025 units a
// row from the inner area's top-left, negative left of or above it.
ScalePoint picture_scale_point(int client_x, int client_y);

// The character codes of typed text, one per character. Characters beyond 16 bits have
// no code and are dropped; those above 0x7FFF wrap to negative codes, as a signed
// 16-bit code does.
std::vector<std::int16_t> character_codes(std::string_view utf8);
