// The window on a screen smaller than itself (run with XVFB_SCREEN=800x600x24).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "process.hpp"
#include "x_display.hpp"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A plain TEST without the fixture: it starts the program itself, with no pointer move and no
// focus wait.
TEST(SmallScreen, OpensWithItsTopLeftCornerOnTheScreen) {
    XDisplay x;
    const Size screen = x.screen_size();
    // On a screen as large as the window, the placement check below would prove nothing, so the
    // test refuses to run.
    ASSERT_LT(screen.width, 1000) << "this test needs a screen narrower than the window";
    ASSERT_LT(screen.height, 700);

    const auto dir = std::filesystem::path(::testing::TempDir()) / "kalvendroth-small-screen";
    std::filesystem::create_directories(dir);
    Process program({KALVENDROTH_PROGRAM}, dir);
    const auto window = x.find_window("   Kalvendroth", 10s);
    ASSERT_TRUE(window.has_value()) << "no window; stderr: " << program.stderr_text();
    const auto origin = x.client_origin(*window);
    ASSERT_TRUE(origin.has_value());
    // A window larger than the screen must still keep its client area's top-left corner at the
    // screen origin.
    EXPECT_EQ(origin->x, 0);
    EXPECT_EQ(origin->y, 0);
}

}  // namespace
}  // namespace e2e
