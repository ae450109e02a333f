// The program's window as a window manager and the user see it.
#include "program_fixture.hpp"

namespace e2e {
namespace {

using Window = ProgramTest;

TEST_F(Window, HasTheExactCaption) { EXPECT_EQ(x_.title(window_), k_caption); }

TEST_F(Window, HasAFixed1000By600ClientArea) {
    const Size size = x_.client_size(window_);
    EXPECT_EQ(size.width, 1000);
    EXPECT_EQ(size.height, 600);
    // Not resizable: the size hints pin both limits to the client size.
    const auto lo = x_.min_size(window_);
    const auto hi = x_.max_size(window_);
    ASSERT_TRUE(lo.has_value());
    ASSERT_TRUE(hi.has_value());
    EXPECT_EQ(lo->width, 1000);
    EXPECT_EQ(lo->height, 600);
    EXPECT_EQ(hi->width, 1000);
    EXPECT_EQ(hi->height, 600);
}

TEST_F(Window, ShowsTheFrameUnscaledInsideTheBorder) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0) << look().describe();
    const auto shot = x_.capture(window_);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(frames().identify(*shot).frame, f);
    // Recognising the frame tolerates a small shift; this does not.
    const auto d = frames().compare(*shot, f);
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LT(d.share, 0.001);
}

// With no window manager nobody hands the keyboard back to a window mapped again.
TEST_F(Window, KeysStillReachItAfterItIsUnmappedAndMappedAgain) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    unmap_window(window_);
    map_window(window_);
    sleep_for(milliseconds(300));
    key("Escape");
    const auto status = program_->wait_exit(milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << "Esc did not reach the window after it was mapped again";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

// A display path the user names in the environment draws the window as the default does.
class DisplayPath : public ProgramTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
protected:
    SpawnOptions program_options() const override { return {{{GetParam().first, GetParam().second}}, {}}; }
};

TEST_P(DisplayPath, ShowsTheFramesExactlyAndEndsCleanly) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0) << look().describe() << "; stderr: " << program_->stderr_text();
    const auto shot = x_.capture(window_);
    ASSERT_TRUE(shot.has_value());
    const auto d = frames().compare(*shot, f);
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LT(d.share, 0.001);
    key("Escape");
    const auto status = program_->wait_exit(milliseconds(5000));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(program_->stderr_text(), "");
}

INSTANTIATE_TEST_SUITE_P(Window, DisplayPath,
                         ::testing::Values(std::pair{"SDL_RENDER_DRIVER", "opengl"},
                                           std::pair{"SDL_FRAMEBUFFER_ACCELERATION", "1"},
                                           std::pair{"SDL_RENDER_DRIVER", "software"}),
                         [](const auto& row) {
                             return std::string(row.param.first).substr(4) + "_" + row.param.second;
                         });

}  // namespace
}  // namespace e2e
