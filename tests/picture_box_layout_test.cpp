// Window positions in Picture1's scale.
#include <gtest/gtest.h>

#include "picture_box_layout.hpp"

namespace {

// One row per client position: the position it starts from and the scale point it should map to.
struct PointRow {
    const char* name;
    int client_x, client_y;
    float x, y;
};

TEST(PictureScalePoint, MeasuresFromTheInnerAreaInItsOwnScale) {
    // Each expected value is (client - 2) × 0.015 across and (client - 2) × 0.025 down. For
    // example, 998 gives 996 × 0.015 = 14.94, and 598 gives 596 × 0.025 = 14.9. Positions on the
    // border or outside the window come out negative or beyond the inner area rather than clamped.
    const PointRow rows[] = {
        {"inner area's top-left pixel", 2, 2, 0.0f, 0.0f},
        {"inner area's bottom-right pixel", 998, 598, 14.94f, 14.9f},
        {"one pixel in", 3, 3, 0.015f, 0.025f},
        {"the window's top-left, on the border", 0, 0, -0.03f, -0.05f},
        {"left of the window", -10, 300, -0.18f, 7.45f},
        {"below the window", 500, 700, 7.47f, 17.45f},
        {"as far as a position goes", INT32_MAX, INT32_MIN, 32212254.66f, -53687091.25f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScalePoint p = picture_scale_point(row.client_x, row.client_y);
        EXPECT_EQ(p.x, row.x);
        EXPECT_EQ(p.y, row.y);
    }
}

}  // namespace
