// Where Picture1 lies in the window, and how window positions become its scale's.
#pragma once

#include "frame_format.hpp"

// The window's client area is one frame; Picture1 covers it with a 2-pixel border, so
// its inner area is 3 pixels narrower and lower than a frame.
inline constexpr int k_client_width = k_frame_width;
inline constexpr int k_client_height = k_frame_height;
inline constexpr int k_picture_border = 2;
inline constexpr int k_inner_width = k_client_width - 3;
inline constexpr int k_inner_height = k_client_height - 3;

struct ScalePoint {
    float x;
    float y;
};

// A client-area pixel in Picture1's own scale: 0.015 units a column and 0.025 units a
// row from the inner area's top-left, negative left of or above it.
ScalePoint picture_scale_point(int client_x, int client_y);
