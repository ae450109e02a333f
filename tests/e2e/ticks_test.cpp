// The timer's frame cycle as it runs from start-up.
#include "program_fixture.hpp"

namespace e2e {
namespace {

using Ticks = ProgramTest;

TEST_F(Ticks, NoFrameBeforeTheFirstTickThenOneFramePerTickFromFrame2) {
    const double window_ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    const Match before = look();
    EXPECT_EQ(before.frame, 0) << "window found after " << window_ms << " ms; " << before.describe();

    const auto t0 = Clock::now();
    const auto samples = record(milliseconds(3300));
    const double offset = std::chrono::duration<double, std::milli>(t0 - started_).count();
    const auto runs = collapse(samples);
    const std::string seen = describe(runs);
    ASSERT_GE(runs.size(), 5u) << seen;

    EXPECT_EQ(runs[0].frame, 2) << seen;
    // The timer cannot start before the program does, so the first tick is a period after launch.
    EXPECT_GE(offset + runs[0].first_ms, 300.0) << seen;
    EXPECT_LE(offset + runs[0].first_ms, 2500.0) << seen;
    EXPECT_EQ(steps_through(runs, 1, 300.0, 800.0), "");
}

}  // namespace
}  // namespace e2e
