// Decides whether JPEG files may become the program's frames.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame_format.hpp"

// Why `bytes` cannot be a frame, as a short phrase such as "not baseline (progressive)";
// nothing when it can: a whole baseline 8-bit three-component JPEG of the frame size.
std::optional<std::string> check_jpeg(std::span<const unsigned char> bytes);

// One line "<dir>/<n>.jpg: <fault>" for each of the frames 1.jpg .. <count>.jpg in `dir`
// that is missing or faulty; empty when all are fit.
std::vector<std::string> check_frames(const std::filesystem::path& dir, int count);
