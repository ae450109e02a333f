// The mouse: the speed it sets over the picture, hand mode, and leaving hand mode.
#include <algorithm>

#include "program_fixture.hpp"

namespace e2e {
namespace {

struct Point {
    int x;
    int y;
};
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

std::string point_name(const ::testing::TestParamInfo<Point>& p) {
    return "at_" + std::to_string(p.param.x) + "_" + std::to_string(p.param.y);
}

class SpeedMode : public ProgramTest, public ::testing::WithParamInterface<Point> {};

// Anywhere over the picture the period comes out at 1 ms.
TEST_P(SpeedMode, PointerOverThePictureSpeedsTheCycleUp) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    const int slow = count_changes(record(milliseconds(1000)));
    EXPECT_LE(slow, 3) << "before the pointer came in";
    move_to(GetParam().x, GetParam().y);
    sleep_for(milliseconds(50));
    const auto fast = record(milliseconds(1000));
    // At a 1 ms period nearly every screenshot shows another frame; at 500 ms two in a second.
    const auto recognised = std::count_if(fast.begin(), fast.end(), [](const Sample& s) { return s.frame != 0; });
    const int changes = count_changes(fast);
    EXPECT_GE(changes, 10) << describe(collapse(fast));
    EXPECT_GE(3 * changes, recognised) << recognised << " screenshots recognised: " << describe(collapse(fast));
}

INSTANTIATE_TEST_SUITE_P(Mouse, SpeedMode, ::testing::Values(Point{2, 2}, Point{500, 300}, Point{990, 590}),
                         point_name);

class HandMode : public ProgramTest {
protected:
    // Waits for the cycle to run, then puts the pointer over the picture: the 1 ms period.
    ::testing::AssertionResult speed_up() {
        if (await_change(0, milliseconds(3000)) == 0) return ::testing::AssertionFailure() << "no frame came";
        move_to(100, 100);
        sleep_for(milliseconds(50));
        const int changes = count_changes(record(milliseconds(300)));
        if (changes < 5) return ::testing::AssertionFailure() << "the pointer did not speed the cycle up: " << changes;
        return ::testing::AssertionSuccess();
    }
};

struct Move {
    Point to;
    int delta;  // the step that X + Y growing or shrinking asks for
};

TEST_F(HandMode, EachMovementStepsByHowXPlusYChanged) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0) << look().describe();
    move_to(100, 100);
    ASSERT_TRUE(stays(f, milliseconds(400))) << "moving in speed mode restarted a stopped cycle";
    click();
    sleep_for(milliseconds(150));
    ASSERT_EQ(frame_now(), f) << "the click alone moved the picture";

    // X + Y = 0.015 (px - 2) + 0.025 (py - 2); (100,100) gives 3.92.
    const Move moves[] = {
        {{200, 200}, +1},  // 7.92
        {{300, 300}, +1},  // 11.92
        {{250, 250}, -1},  // 9.92
        {{150, 150}, -1},  // 5.92
        {{100, 100}, -1},  // 3.92
        {{400, 100}, +1},  // 8.42
        {{380, 60}, -1},   // 7.12
        {{380, 61}, +1},   // 7.145
    };
    int expected = f;
    for (const auto& m : moves) {
        move_to(m.to.x, m.to.y);
        expected = wrap_frame(expected + m.delta);
        // A tick comes every millisecond since the pointer came in.
        const int now = await_change(wrap_frame(expected - m.delta), milliseconds(1000));
        EXPECT_EQ(now, expected) << "moving to (" << m.to.x << "," << m.to.y << ")";
        EXPECT_TRUE(stays(now, milliseconds(150))) << "moving to (" << m.to.x << "," << m.to.y << ")";
        if (now != expected) return;
    }
}

TEST_F(HandMode, SecondClickBringsBackAStoppedCycle) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0);
    move_to(100, 100);
    click();
    sleep_for(milliseconds(150));
    move_to(300, 300);
    ASSERT_EQ(await_change(f, milliseconds(1000)), wrap_frame(f + 1));
    sleep_for(milliseconds(700));  // so the next click is no double click
    click();
    EXPECT_TRUE(stays(wrap_frame(f + 1), milliseconds(800)));
    // Back in speed mode, a movement no longer steps.
    move_to(120, 120);
    EXPECT_TRUE(stays(wrap_frame(f + 1), milliseconds(400)));
}

TEST_F(HandMode, SecondClickBringsBackARunningCycle) {
    ASSERT_TRUE(speed_up());
    click();
    sleep_for(milliseconds(150));
    move_to(300, 300);
    sleep_for(milliseconds(150));
    const int held = frame_now();
    ASSERT_NE(held, 0);
    ASSERT_TRUE(stays(held, milliseconds(400))) << "a movement in hand mode did not stop the cycle";
    sleep_for(milliseconds(300));
    click();
    sleep_for(milliseconds(50));
    const auto after = record(milliseconds(1000));
    EXPECT_GE(count_changes(after), 10) << describe(collapse(after));
}

// A click completes on its release, as on the desktop: while the left button is held, the
// pointer still sets the speed; the release enters hand mode.
TEST_F(HandMode, ALeftDragStaysInSpeedModeUntilTheRelease) {
    ASSERT_TRUE(speed_up());
    press_left_button();
    move_to(200, 200);
    move_to(300, 300);
    sleep_for(milliseconds(50));
    const auto dragging = record(milliseconds(400));
    EXPECT_GE(count_changes(dragging), 5) << "the press alone entered hand mode: " << describe(collapse(dragging));
    release_left_button();
    sleep_for(milliseconds(150));
    move_to(250, 250);
    // In hand mode the movement's step stops the cycle; on a busy machine that can take a while.
    ::testing::AssertionResult stopped = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 4 && !stopped; ++attempt) stopped = stays(frame_now(), milliseconds(400));
    EXPECT_TRUE(stopped) << "the release did not enter hand mode";
}

}  // namespace
}  // namespace e2e
