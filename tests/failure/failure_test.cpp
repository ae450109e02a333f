// How the program fails: one clear line and an exit status, never a crash.
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"
#include "x_display.hpp"

namespace {

using namespace std::chrono_literals;

struct FailureRow {
    const char* name;
    std::vector<std::string> argv;
    const char* stderr_line;  // the whole of stderr, one line
};

const FailureRow failures[] = {
    {"no display", {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KALVENDROTH_PROGRAM},
     "kalvendroth: cannot open the window: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
    {"a display that does not answer", {"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=:65000", "XDG_RUNTIME_DIR=/nonexistent", KALVENDROTH_PROGRAM},
     nullptr},
    {"a frame that does not decode", {FAILING_VIEWER, "bad-frame"},
     "kalvendroth: frame 7: damaged JPEG image: Premature end of JPEG file\n"},
    {"a period beyond 32 bits", {FAILING_VIEWER, "handler-error"},
     "kalvendroth: run-time error in the mouse-movement handler: Overflow\n"},
};

class Failure : public ::testing::Test {
protected:
    std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) / "kalvendroth-failure";
    void SetUp() override { std::filesystem::create_directories(dir_); }
};

TEST_F(Failure, EndsWithOneLineAndStatusOne) {
    for (const auto& row : failures) {
        SCOPED_TRACE(row.name);
        e2e::Process program(row.argv, dir_);
        auto status = program.wait_exit(20s);
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(status->exited) << status->describe();
        EXPECT_EQ(status->code, 1) << status->describe();
        std::string err = program.stderr_text();
        if (row.stderr_line) {
            EXPECT_EQ(err, row.stderr_line);
        } else {
            // libwayland may say its own word about the missing runtime folder first.
            EXPECT_NE(err.find("kalvendroth: cannot open the window: no display answers\n"), std::string::npos) << err;
        }
    }
}

TEST_F(Failure, SigtermEndsTheProgramWithStatusZero) {
    e2e::XDisplay x;
    e2e::Process program({KALVENDROTH_PROGRAM}, dir_);
    ASSERT_TRUE(x.find_window("   Kalvendroth", 20s)) << "the window never showed";
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    auto status = program.wait_exit(10s);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited) << status->describe();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(program.stderr_text(), "");
}

}  // namespace
