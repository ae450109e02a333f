// DamageRect rectangles grouped into presents, as the bench counts them.
#include <gtest/gtest.h>

#include "presents.hpp"

namespace {

using std::chrono::microseconds;

// All arrival times are microsecond offsets from this fixed time point.
const Clock::time_point t0{};

// A rectangle read at `at_us`, stamped `server_ms` by the server.
DamageRect rect(int at_us, unsigned long server_ms, int x, int y, int w, int h, bool more = false) {
    return {t0 + microseconds(at_us), server_ms, x, y, w, h, more};
}

// whole covers the 1000x600 window; inner starts at 2,2, below the 2-pixel top strip used in the
// cases, so the strip and inner never overlap and may share a present.
DamageRect whole(int at_us, unsigned long server_ms) { return rect(at_us, server_ms, 0, 0, 1000, 600); }
DamageRect inner(int at_us, unsigned long server_ms) { return rect(at_us, server_ms, 2, 2, 997, 597); }

struct GroupingCase {
    const char* what;
    std::vector<DamageRect> damage;
    std::vector<int> rectangles;  // of each present, in order
};

TEST(GroupPresents, CountsEachPresentOnce) {
    // A chain joins across milliseconds because `more` comes first. Strip and inner in millisecond
    // 10 form one present, and the strip at 11 starts the next. Whole rectangles in the same
    // millisecond overlap, so each starts its own present. In the last case the third rectangle
    // overlaps only the first, yet that is enough to start a new present.
    const GroupingCase cases[] = {
        {"nothing", {}, {}},
        {"one window-sized rectangle a millisecond", {whole(0, 10), whole(1000, 11), whole(2000, 12)}, {1, 1, 1}},
        {"the inner area only", {inner(0, 10), inner(1000, 11)}, {1, 1}},
        {"one region of three boxes, chained by more",
         {rect(0, 10, 0, 0, 1000, 2, true), rect(0, 10, 0, 2, 2, 598, true), rect(0, 10, 2, 2, 998, 598)},
         {3}},
        {"a chain that crosses a millisecond",
         {rect(0, 10, 0, 0, 1000, 300, true), rect(900, 11, 0, 300, 1000, 300)},
         {2}},
        {"border and inner area as two requests in one millisecond",
         {rect(0, 10, 0, 0, 1000, 2), inner(10, 10), rect(20, 11, 0, 0, 1000, 2), inner(30, 11)},
         {2, 2}},
        {"two presents caught up in one millisecond", {whole(0, 10), whole(100, 10), whole(200, 10)}, {1, 1, 1}},
        {"disjoint rectangles in different milliseconds",
         {rect(0, 10, 0, 0, 10, 10), rect(1000, 11, 20, 20, 10, 10)},
         {1, 1}},
        {"a rectangle overlapping only the first of its millisecond's group",
         {rect(0, 10, 0, 0, 500, 600), rect(10, 10, 500, 0, 500, 600), rect(20, 10, 0, 0, 10, 10)},
         {2, 1}},
    };
    // Each case compares the rectangle counts of its presents, in order, and names the failing
    // case by its description.
    for (const auto& c : cases) {
        const auto presents = group_presents(c.damage);
        std::vector<int> rectangles;
        for (const Present& p : presents) rectangles.push_back(p.rectangles);
        EXPECT_EQ(rectangles, c.rectangles) << c.what;
    }
}

TEST(GroupPresents, APresentArrivesWithItsFirstRectangle) {
    // The strip at 100 us and inner at 400 us share millisecond 10 and form one present that
    // arrives at 100 us; whole at millisecond 11 starts the second.
    const auto presents = group_presents({rect(100, 10, 0, 0, 1000, 2), inner(400, 10), whole(1300, 11)});
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0].arrived, t0 + microseconds(100));
    EXPECT_EQ(presents[1].arrived, t0 + microseconds(1300));
}

TEST(IntervalsMs, AreTheGapsBetweenPresents) {
    // whole(2500, 3) and whole(2600, 3) share a millisecond but overlap, so there are four
    // presents and three gaps: 1.0, 1.5 and 0.1 ms.
    const auto intervals = intervals_ms(group_presents({whole(0, 1), whole(1000, 2), whole(2500, 3), whole(2600, 3)}));
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_DOUBLE_EQ(intervals[0], 1.0);
    EXPECT_DOUBLE_EQ(intervals[1], 1.5);
    EXPECT_DOUBLE_EQ(intervals[2], 0.1);
    // No presents, or only one, give no intervals.
    EXPECT_TRUE(intervals_ms({}).empty());
    EXPECT_TRUE(intervals_ms(group_presents({whole(0, 1)})).empty());
}

}  // namespace
