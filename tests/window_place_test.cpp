// Where the window opens: centred, with its top-left corner on the screen.
#include <gtest/gtest.h>

#include "window_place.hpp"

namespace {

struct PlaceRow {
    const char* name;
    ScreenArea screen;
    WindowPlace expected;
};

// The screen is x, y, width, height, and the window is centred on it. Each offset is held at the
// screen's own left or top edge when the window does not fit. For 1280x1024: (1280-1000)/2 = 140
// and (1024-600)/2 = 212, plus the screen origin, so 1920 gives 2060. An odd margin of 1 halves to
// 0.
const PlaceRow rows[] = {
    {"larger screen: centred", {0, 0, 1280, 1024}, {140, 212}},
    {"exactly the window's size", {0, 0, 1000, 600}, {0, 0}},
    {"narrower and lower: top-left corner at the screen's", {0, 0, 800, 600}, {0, 0}},
    {"narrower only: left edge at the screen's, centred down", {0, 0, 800, 1000}, {0, 200}},
    {"lower only: centred across, top edge at the screen's", {0, 0, 1920, 480}, {460, 0}},
    {"a second screen to the right", {1920, 0, 1280, 1024}, {2060, 212}},
    {"a small second screen", {1920, 100, 640, 480}, {1920, 100}},
    {"an odd margin rounds toward the top-left", {0, 0, 1001, 601}, {0, 0}},
};

TEST(WindowPlace, CentredUnlessThatPutsItsTopLeftCornerOffTheScreen) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The window's fixed size is 1000 by 600.
        const WindowPlace place = window_place(row.screen, 1000, 600);
        EXPECT_EQ(place.x, row.expected.x);
        EXPECT_EQ(place.y, row.expected.y);
    }
}

}  // namespace
