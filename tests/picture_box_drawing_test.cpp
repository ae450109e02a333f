// Drawing Picture1: the border, and frames copied by their ink alone yet exactly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frame_picture.hpp"
#include "picture_box_drawing.hpp"

namespace {

// All four bytes set, the fourth included.
constexpr std::uint32_t k_white = 0xFFFFFFFFu;

struct Blot {
    int x, y, width, height;
    std::uint32_t colour;
};

// A 1000 x 600 frame: white, with the given blots on it.
std::shared_ptr<const FramePicture> frame_with(const std::vector<Blot>& blots, std::uint32_t background = k_white) {
    // 4 bytes per pixel at 1000 x 600, the same size as Surface. Pixels are written as native
    // 32-bit words.
    DecodedImage image{1000, 600, std::make_unique<std::uint8_t[]>(1000 * 600 * 4)};
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.pixels.get());
    std::fill(pixels, pixels + 1000 * 600, background);
    // Blots are written in order with no clipping, so a later blot covers an earlier one and each
    // must fit in the frame.
    for (const Blot& b : blots)
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x) pixels[y * 1000 + x] = b.colour;
    return std::make_shared<const FramePicture>(std::move(image));
}

// Owns the SDL surface for the scope; the 1000 x 600 window defaults to XRGB8888.
struct Surface {
    explicit Surface(Uint32 format = SDL_PIXELFORMAT_XRGB8888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 1000, 600, 32, format)) {}
    ~Surface() { SDL_FreeSurface(surface); }
    std::uint32_t rgb(int x, int y) const {
        std::uint32_t value;
        // memcpy reads the 4-byte pixel through the row pitch. SDL_GetRGB decodes it by the
        // surface's format, so the result is 0xRRGGBB whatever the layout.
        std::memcpy(&value, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
    SDL_Surface* surface;
};

// Every pixel's red, green and blue, so that two windows can be compared whole.
std::vector<std::uint32_t> pixels_of(const Surface& s) {
    // Row by row, 600 000 entries.
    std::vector<std::uint32_t> all;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1000; ++x) all.push_back(s.rgb(x, y));
    return all;
}

// Ink is the half-open column range of non-white pixels per row, and {0, 0} when there are none.
// Row 3 shows one blue step off white counts as ink, and row 4 shows the top byte is ignored.
TEST(FramePictureInk, IsWhereEachRowIsNotWhite) {
    auto frame = frame_with({{10, 0, 5, 1, 0xFF000000},
                             {998, 1, 2, 1, 0xFF123456},
                             {0, 2, 1, 1, 0xFF00FF00},
                             {500, 3, 1, 1, 0xFFFFFFFE},
                             {200, 4, 1, 1, 0x00FFFFFF}});
    struct Row {
        int row, begin, end;
    } rows[] = {
        {0, 10, 15},     // a blot in the middle
        {1, 998, 1000},  // reaching the right edge
        {2, 0, 1},       // at the left edge
        {3, 500, 501},   // off-white by one blue step
        {4, 0, 0},       // white, whatever the unseen fourth byte holds
        {5, 0, 0},       // all white
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(frame->ink()[static_cast<std::size_t>(r.row)].begin, r.begin);
        EXPECT_EQ(frame->ink()[static_cast<std::size_t>(r.row)].end, r.end);
    }
}

// The top row and left column are shadow along their whole length. Dark fills row and column 1
// inside them, light takes the right column and bottom row from 1 on, and the inner area starts at
// (2, 2).
TEST(PictureBoxDrawing, SunkenBorderAroundTheBackground) {
    Surface window;
    draw_picture_box(window.surface);
    struct Pixel {
        int x, y;
        std::uint32_t rgb;
    } pixels[] = {
        {0, 0, 0xA0A0A0},   {999, 0, 0xA0A0A0},   {0, 599, 0xA0A0A0},    // shadow: top row, left column
        {1, 1, 0x696969},   {998, 1, 0x696969},   {1, 598, 0x696969},    // dark: second row and column
        {999, 1, 0xE3E3E3}, {999, 599, 0xE3E3E3}, {1, 599, 0xE3E3E3},    // light: right column, bottom row
        {2, 2, 0xF0F0F0},   {998, 598, 0xF0F0F0}, {500, 300, 0xF0F0F0},  // the inner area's background
    };
    for (const Pixel& p : pixels) EXPECT_EQ(window.rgb(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
}

// Frame (0, 0) lands at window (2, 2) and frame (996, 596) at (998, 598). Frame (997, 597) would
// fall on (999, 599), which keeps the border. Window (3, 3) is frame (1, 1), still white.
TEST(PictureBoxDrawing, FrameUnscaledAtTheInnerAreaAndClippedToIt) {
    Surface window;
    draw_picture_box(window.surface);
    auto frame = frame_with({{0, 0, 1, 1, 0xFF112233}, {996, 596, 4, 4, 0xFF445566}});
    draw_inner_area(window.surface, frame.get(), nullptr);
    EXPECT_EQ(window.rgb(2, 2), 0x112233u);
    EXPECT_EQ(window.rgb(998, 598), 0x445566u);
    EXPECT_EQ(window.rgb(999, 599), 0xE3E3E3u) << "the frame's last column and row lie under the border";
    EXPECT_EQ(window.rgb(3, 3), 0xFFFFFFu);
}

// Drawing a frame over another by their ink alone leaves the window exactly as drawing
// it whole on a fresh one.
TEST(PictureBoxDrawing, AFrameDrawnOverAnotherShowsExactlyAsDrawnWhole) {
    // The last pair's under frame has background 0xFF101010, so every one of its pixels is ink.
    struct Pair {
        const char* name;
        std::vector<Blot> under, over;
        std::uint32_t under_background = k_white;
    } pairs[] = {
        {"ink moves right", {{100, 100, 200, 300, 0xFF0000FF}}, {{600, 150, 200, 300, 0xFF00FF00}}},
        {"ink moves left and up", {{700, 300, 100, 250, 0xFF808080}}, {{50, 20, 80, 100, 0xFF800000}}},
        {"ink grows", {{400, 200, 10, 10, 0xFF000000}}, {{100, 100, 800, 400, 0xFF000000}}},
        {"ink shrinks", {{0, 0, 1000, 600, 0xFF204060}}, {{450, 250, 20, 20, 0xFF204060}}},
        {"from a white frame", {}, {{300, 300, 100, 100, 0xFF0000FF}}},
        {"to a white frame", {{300, 300, 100, 100, 0xFF0000FF}}, {}},
        {"two blots in a row, one of them gone",
         {{10, 10, 10, 500, 0xFF000000}, {900, 10, 10, 500, 0xFF000000}},
         {{500, 10, 10, 500, 0xFF000000}}},
        {"from a frame with no white at all", {}, {{300, 300, 100, 100, 0xFF0000FF}}, 0xFF101010},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        auto under = frame_with(pair.under, pair.under_background);
        auto over = frame_with(pair.over);

        // The stepped window draws the under frame fresh, then the over frame with the under frame
        // as the previous one.
        Surface stepped;
        draw_picture_box(stepped.surface);
        draw_inner_area(stepped.surface, under.get(), nullptr);
        draw_inner_area(stepped.surface, over.get(), under.get());

        Surface whole;
        draw_picture_box(whole.surface);
        draw_inner_area(whole.surface, over.get(), nullptr);

        // EXPECT_TRUE keeps a failure from printing two vectors of 600 000 entries.
        EXPECT_TRUE(pixels_of(stepped) == pixels_of(whole));
    }
}

// A null frame with a previous one restores the background over the whole inner area and leaves
// the border as it was.
TEST(PictureBoxDrawing, NoFrameShowsTheBackground) {
    Surface window;
    draw_picture_box(window.surface);
    auto frame = frame_with({{0, 0, 1000, 600, 0xFF000000}});
    draw_inner_area(window.surface, frame.get(), nullptr);
    draw_inner_area(window.surface, nullptr, frame.get());
    EXPECT_EQ(window.rgb(2, 2), 0xF0F0F0u);
    EXPECT_EQ(window.rgb(998, 598), 0xF0F0F0u);
    EXPECT_EQ(window.rgb(1, 1), 0x696969u);
}

// A window whose pixels are laid out otherwise takes the frame through SDL's conversion.
TEST(PictureBoxDrawing, AWindowInAnotherPixelFormatShowsTheSameColours) {
    // ABGR8888 orders the channels differently from XRGB8888. Since rgb() decodes through
    // SDL_GetRGB, the expected values stay the same as in the default format.
    Surface window(SDL_PIXELFORMAT_ABGR8888);
    draw_picture_box(window.surface);
    auto frame = frame_with({{0, 0, 1, 1, 0xFF112233}, {500, 300, 10, 10, 0xFF445566}});
    draw_inner_area(window.surface, frame.get(), nullptr);
    EXPECT_EQ(window.rgb(2, 2), 0x112233u);
    EXPECT_EQ(window.rgb(502, 302), 0x445566u);
    EXPECT_EQ(window.rgb(3, 3), 0xFFFFFFu);
    EXPECT_EQ(window.rgb(0, 0), 0xA0A0A0u);
}

}  // namespace
