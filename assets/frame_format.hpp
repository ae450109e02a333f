// What the frame pictures are: how many make the cycle, and their size in pixels.
#pragma once

inline constexpr int k_frame_count = 24;
inline constexpr int k_frame_width = 1000;
inline constexpr int k_frame_height = 600;
