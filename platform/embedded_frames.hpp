// The frame pictures, linked into the program as the JPEG files they were built from.
#pragma once

#include <span>

#include "frame_format.hpp"

// The JPEG bytes of frame `number`, 1..k_frame_count; the build has checked every one.
std::span<const unsigned char> embedded_frame(int number);
