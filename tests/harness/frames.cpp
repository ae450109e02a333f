// Frame decoding and screenshot matching for the end-to-end tests.
#include "frames.hpp"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

// Lets unique_ptr release a TurboJPEG handle with tjDestroy on every way out, including the throws
// after a failed header read, decode or encode.
struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// Reads the whole file into memory; a file that cannot be opened throws, so load() fails outright
// rather than building a matcher from fewer frames.
std::vector<unsigned char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The header is read first only to learn width and height, so the Image buffer can be sized to
// width*height*3 before decompressing straight into it as packed RGB (pitch 0 means rows of
// width*3 bytes).
Image decode_jpeg_file(const std::filesystem::path& path) {
    const auto bytes = read_file(path);
    TjHandle tj(tjInitDecompress());
    if (!tj) throw std::runtime_error("tjInitDecompress failed");
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height, &subsamp,
                            &colorspace) != 0)
        throw std::runtime_error(path.string() + ": " + tjGetErrorStr2(tj.get()));
    Image image(width, height);
    if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.rgb.data(), width, 0,
                      height, TJPF_RGB, 0) != 0)
        throw std::runtime_error(path.string() + ": " + tjGetErrorStr2(tj.get()));
    return image;
}

// TurboJPEG allocates the output buffer itself because `out` starts null and `size` 0; the picture
// is encoded with 4:2:0 chroma subsampling at the given quality.
void write_jpeg_file(const Image& image, const std::filesystem::path& path, int quality) {
    TjHandle tj(tjInitCompress());
    if (!tj) throw std::runtime_error("tjInitCompress failed");
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &out, &size, TJSAMP_420,
                    quality, 0) != 0)
        throw std::runtime_error(std::string("tjCompress2: ") + tjGetErrorStr2(tj.get()));
    // Ownership is taken before the file is written, so the buffer is freed with tjFree even when
    // the write throws.
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(out, tjFree);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    // A failure to open the file or to write it both leave the stream failed, so this one check
    // covers both.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// snprintf truncates at 160 bytes, so very long numbers shorten the text rather than overrun the
// buffer.
std::string Match::describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "frame %d (best %.1f, runner-up %.1f, separation %.2f, overall %.1f)", frame, best,
                  runner_up, separation, overall);
    return text;
}

FrameMatcher::FrameMatcher(std::vector<Image> frames) : frames_(std::move(frames)) {
    if (frames_.size() < 2) throw std::invalid_argument("need at least two frames");
    for (const auto& f : frames_)
        if (f.width < k_shown_width || f.height < k_shown_height)
            throw std::invalid_argument("a frame is smaller than the shown area");

    // Every fourth pixel each way: for 997x597 that is 250 columns by 150 rows, 37,500 points, the
    // same for every client.
    for (int y = 0; y < k_shown_height; y += 4)
        for (int x = 0; x < k_shown_width; x += 4) grid_.push_back({x, y});

    // Most of a frame is the same in all of them; comparing only where they differ keeps
    // neighbouring frames far apart even when what moves is small.
    std::vector<Point> varying;
    // Every second pixel each way is checked; its spread is the largest max-min over all frames in
    // any one channel. A pixel whose red runs from 20 to 230 across frames has spread 210 and
    // counts; background that barely changes does not.
    for (int y = 0; y < k_shown_height; y += 2)
        for (int x = 0; x < k_shown_width; x += 2) {
            int spread = 0;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (const auto& f : frames_) {
                    const int v = f.at(x, y)[c];
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                spread = std::max(spread, hi - lo);
            }
            if (spread > 48) varying.push_back({x, y});
        }
    const std::size_t cap = 40000;
    // Keeps every stride-th varying pixel, at most 40,000 of them: 100,000 varying pixels give
    // stride 3 and 33,334 points; fewer than 40,000 give stride 1 and keep all.
    const std::size_t stride = varying.size() / cap + 1;
    for (std::size_t i = 0; i < varying.size(); i += stride) varying_.push_back(varying[i]);
    // With fewer than 200 varying pixels the frames are nearly alike; falling back to the grid
    // keeps averages off a handful of pixels and varying_ from being empty, which would divide by
    // zero below.
    if (varying_.size() < 200) varying_ = grid_;

    const std::size_t n = frames_.size();
    // Symmetric n-by-n table whose diagonal stays 0; identify() divides by these entries to scale
    // the separation.
    apart_.assign(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            std::uint64_t sum = 0;
            for (const auto& p : varying_) {
                const std::uint8_t* a = frames_[i].at(p.x, p.y);
                const std::uint8_t* b = frames_[j].at(p.x, p.y);
                sum +=
                    static_cast<std::uint64_t>(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
            }
            apart_[i * n + j] = apart_[j * n + i] =
                static_cast<double>(sum) / (3.0 * static_cast<double>(varying_.size()));
        }
}

// A missing numbered file throws from read_file; a count below 2 throws from the constructor.
FrameMatcher FrameMatcher::load(const std::filesystem::path& dir, int count) {
    std::vector<Image> frames;
    for (int n = 1; n <= count; ++n) frames.push_back(decode_jpeg_file(dir / (std::to_string(n) + ".jpg")));
    return FrameMatcher(std::move(frames));
}

// Points are in frame coordinates and are shifted by the frame's offset into the client; the
// result is the mean absolute difference per channel, 0 to 255. `points` must not be empty.
double FrameMatcher::distance(const Image& client, const Image& frame, const std::vector<Point>& points) const {
    std::uint64_t sum = 0;
    for (const auto& p : points) {
        const std::uint8_t* a = client.at(p.x + k_frame_left, p.y + k_frame_top);
        const std::uint8_t* b = frame.at(p.x, p.y);
        sum += static_cast<std::uint64_t>(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
    }
    return static_cast<double>(sum) / (3.0 * static_cast<double>(points.size()));
}

Match FrameMatcher::identify(const Image& client) const {
    Match m;
    // A client too small to hold the shown area gets the default Match: frame 0 and infinite
    // distances.
    if (client.width < k_frame_left + k_shown_width || client.height < k_frame_top + k_shown_height) return m;
    const std::size_t n = frames_.size();
    std::vector<double> d(n);
    std::size_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = distance(client, frames_[i], varying_);
        // Strict comparison keeps the lowest-numbered frame on a tie.
        if (d[i] < d[best]) best = i;
    }
    m.best = d[best];
    // A capture torn between two frames is about as far from one as from the other, and
    // neighbouring frames may differ little, so the gap to every other frame is weighed
    // against how far apart those two frames are.
    m.separation = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == best) continue;
        m.runner_up = std::min(m.runner_up, d[i]);
        const double apart = apart_[best * n + i];
        // Example: d[best] 5, d[i] 25 and the two frames 40 apart give (25-5)/40 = 0.5, just
        // enough. Frames identical over varying_ (apart 0) give separation 0, so the capture is
        // never taken as either.
        m.separation = std::min(m.separation, apart > 0 ? (d[i] - d[best]) / apart : 0.0);
    }
    // Only the best frame is checked over the whole picture; a background close to one frame's
    // varying pixels still fails here.
    m.overall = distance(client, frames_[best], grid_);
    if (m.best <= k_max_best && m.separation >= k_min_separation && m.overall <= k_max_overall)
        m.frame = static_cast<int>(best) + 1;
    return m;
}

// A too-small client gets the worst values, mean 255 and share 1; a number outside 1..count throws
// from frame().
FrameMatcher::Difference FrameMatcher::compare(const Image& client, int number) const {
    if (client.width < k_frame_left + k_shown_width || client.height < k_frame_top + k_shown_height)
        return {255.0, 1.0};
    const Image& f = frame(number);
    std::uint64_t sum = 0, off = 0;
    for (int y = 0; y < k_shown_height; ++y) {
        const std::uint8_t* a = client.at(k_frame_left, y + k_frame_top);
        const std::uint8_t* b = f.at(0, y);
        // Walks each row with pointers, 3 bytes per pixel, over every shown pixel rather than a
        // sample.
        for (int x = 0; x < k_shown_width; ++x, a += 3, b += 3) {
            const int d0 = std::abs(a[0] - b[0]), d1 = std::abs(a[1] - b[1]), d2 = std::abs(a[2] - b[2]);
            sum += static_cast<std::uint64_t>(d0 + d1 + d2);
            off += std::max({d0, d1, d2}) > 24 ? 1u : 0u;
        }
    }
    // 997 * 597 = 595,209 pixels.
    const double pixels = static_cast<double>(k_shown_width) * k_shown_height;
    return {static_cast<double>(sum) / (3.0 * pixels), static_cast<double>(off) / pixels};
}

}  // namespace e2e
