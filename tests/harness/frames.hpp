// Decodes the animation frames and tells which of them a screenshot shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace e2e {

// Packed 8-bit RGB, row after row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u) {}

    std::uint8_t* at(int x, int y) {
        return rgb.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3u;
    }
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3u;
    }
};

Image decode_jpeg_file(const std::filesystem::path& path);
void write_jpeg_file(const Image& image, const std::filesystem::path& path, int quality);

// Where the frame sits in the window's client area and how much of it shows.
inline constexpr int k_frame_left = 2;
inline constexpr int k_frame_top = 2;
inline constexpr int k_shown_width = 997;
inline constexpr int k_shown_height = 597;

struct Match {
    int frame = 0;                                          // 1-based; 0 when no frame is shown clearly
    double best = std::numeric_limits<double>::infinity();  // mean |diff| to the closest frame, where frames differ
    double runner_up = std::numeric_limits<double>::infinity();  // the same for the second closest
    double overall =
        std::numeric_limits<double>::infinity();  // mean |diff| to the closest frame over the whole picture
    // How far the screen is from lying between the closest frame and any other: 1 when it
    // is the closest frame exactly, 0 when halfway to another, as a torn capture can be.
    double separation = 0;
    std::string describe() const;
};

class FrameMatcher {
public:
    // frames[0] is frame 1. Each must cover the shown area.
    explicit FrameMatcher(std::vector<Image> frames);
    // Reads 1.jpg .. count.jpg.
    static FrameMatcher load(const std::filesystem::path& dir, int count);

    // `client` is the window's client area as captured.
    Match identify(const Image& client) const;

    struct Difference {
        double mean = 0;   // mean |diff| per channel over every shown pixel
        double share = 0;  // share of shown pixels off by more than 24 in some channel
    };
    // How exactly the client area shows frame `number`: a shift or scaling by a single
    // pixel leaves the frame recognisable but moves every edge.
    Difference compare(const Image& client, int number) const;

    const Image& frame(int number) const { return frames_.at(static_cast<std::size_t>(number - 1)); }

    // The pixels where frames differ tell them apart; the whole-picture check then makes
    // sure the screen really shows a frame and not, say, the empty background.
    static constexpr double k_max_best = 16.0;
    static constexpr double k_min_separation = 0.5;
    static constexpr double k_max_overall = 10.0;

private:
    struct Point {
        int x;
        int y;
    };
    double distance(const Image& client, const Image& frame, const std::vector<Point>& points) const;

    std::vector<Image> frames_;
    std::vector<Point> grid_;     // a fixed subsample of the shown area
    std::vector<Point> varying_;  // sampled pixels whose colour changes between frames
    std::vector<double> apart_;   // distance between frames i and j over varying_, at i * count + j
};

// Frame numbers run 1..count and wrap around.
inline int wrap_frame(int n, int count = 24) { return ((n - 1) % count + count) % count + 1; }

}  // namespace e2e
