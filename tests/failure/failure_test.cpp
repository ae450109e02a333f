// How the program fails: one clear line and an exit status, never a crash.
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"
#include "user_input.hpp"
#include "x_display.hpp"

namespace {

using namespace std::chrono_literals;

// Each row is a whole command line that must fail; a null stderr_line means the exact stderr
// cannot be fixed in advance, and the test then only searches it for the program's own line.
struct FailureRow {
    const char* name;
    std::vector<std::string> argv;
    const char* stderr_line;  // the whole of stderr, one line
};

// The env rows unset or override the environment before starting the program, while the
// FAILING_VIEWER rows start a test build that plants a damaged frame or an out-of-range mouse
// movement.
const FailureRow failures[] = {
    {"no display",
     {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KALVENDROTH_PROGRAM},
     "kalvendroth: cannot open the window: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
    {"a display that does not answer",
     {"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=:65000", "XDG_RUNTIME_DIR=/nonexistent", KALVENDROTH_PROGRAM},
     nullptr},
    // Video drivers that show no window: the program must not run unseen.
    {"the evdev video driver",
     {"env", "SDL_VIDEODRIVER=evdev", KALVENDROTH_PROGRAM},
     "kalvendroth: cannot open the window: no display answers\n"},
    {"the dummy video driver",
     {"env", "SDL_VIDEODRIVER=dummy", KALVENDROTH_PROGRAM},
     "kalvendroth: cannot open the window: no display answers\n"},
    {"the offscreen video driver",
     {"env", "SDL_VIDEODRIVER=offscreen", KALVENDROTH_PROGRAM},
     "kalvendroth: cannot open the window: no display answers\n"},
    {"a frame that does not decode",
     {FAILING_VIEWER, "bad-frame"},
     "kalvendroth: frame 7: damaged JPEG image: Premature end of JPEG file\n"},
    {"a period beyond 32 bits",
     {FAILING_VIEWER, "handler-error"},
     "kalvendroth: run-time error in the mouse-movement handler: Overflow\n"},
};

// Each test gets one working folder under the gtest temporary directory; create_directories does
// not fail when it is already there from an earlier test.
class Failure : public ::testing::Test {
protected:
    std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) / "kalvendroth-failure";
    void SetUp() override { std::filesystem::create_directories(dir_); }
};

TEST_F(Failure, EndsWithOneLineAndStatusOne) {
    // The rows run one after another in a single test, and SCOPED_TRACE puts the row's name on
    // every failed assertion inside it.
    for (const auto& row : failures) {
        SCOPED_TRACE(row.name);
        e2e::Process program(row.argv, dir_);
        auto status = program.wait_exit(20s);
        // An empty status means the process was still running after 20 seconds; the ASSERT then
        // leaves the test, so the later rows are not run.
        ASSERT_TRUE(status) << "still running";
        // A process that ended without exiting does not count, so together with status 1 this
        // tells a reported failure from a crash.
        EXPECT_TRUE(status->exited) << status->describe();
        EXPECT_EQ(status->code, 1) << status->describe();
        std::string err = program.stderr_text();
        if (row.stderr_line) {
            // The whole of stderr must match, so any extra line, such as a library's own warning,
            // fails the row.
            EXPECT_EQ(err, row.stderr_line);
        } else {
            // libwayland may say its own word about the missing runtime folder first.
            EXPECT_NE(err.find("kalvendroth: cannot open the window: no display answers\n"), std::string::npos) << err;
        }
    }
}

// Another client destroys the window, while it is drawn on every tick and while the
// cycle stands still and nothing is drawn.
TEST_F(Failure, LosingTheWindowEndsWithOneLineAndStatusOne) {
    // The window is destroyed once while frames are drawn and once after the period key has
    // stopped the cycle, so both the drawing path and the idle path must notice it is gone.
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "cycle stopped" : "cycle running");
        e2e::XDisplay x;
        e2e::move_pointer_on_screen(1270, 1010);
        e2e::Process program({KALVENDROTH_PROGRAM}, dir_);
        auto window = x.find_window("   Kalvendroth", 20s);
        ASSERT_TRUE(window) << "the window never showed";
        if (stopped) {
            // The pauses let the window settle before the key is pressed, and let the stop take
            // effect before the window is destroyed.
            std::this_thread::sleep_for(700ms);
            e2e::press_keys({"period"});
            std::this_thread::sleep_for(700ms);
        }
        e2e::destroy_window(*window);
        auto status = program.wait_exit(10s);
        ASSERT_TRUE(status) << "still running without its window";
        EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
        EXPECT_EQ(program.stderr_text(), "kalvendroth: the window was lost\n");
    }
}

// SIGTERM counts as an ordinary end, not a failure: status 0 and nothing at all on stderr.
TEST_F(Failure, SigtermEndsTheProgramWithStatusZero) {
    e2e::XDisplay x;
    e2e::Process program({KALVENDROTH_PROGRAM}, dir_);
    ASSERT_TRUE(x.find_window("   Kalvendroth", 20s)) << "the window never showed";
    // kill returns 0 only when the signal was sent.
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    auto status = program.wait_exit(10s);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited) << status->describe();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(program.stderr_text(), "");
}

}  // namespace
