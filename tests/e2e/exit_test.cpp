// The ways the program ends, and that it ends cleanly.
#include "program_fixture.hpp"

namespace e2e {
namespace {

using Exit = ProgramTest;

// Shared ending check for every way out: the program must stop within 5 s, exit normally with code
// 0 and leave stderr empty. `how` labels each failure with the input that was used.
void expect_clean_exit(Process& program, const std::string& how) {
    const auto status = program.wait_exit(milliseconds(5000));
    // An empty optional means the wait timed out, so ASSERT returns here before `status` is
    // dereferenced below.
    ASSERT_TRUE(status.has_value()) << how << ": still running after 5 s";
    EXPECT_TRUE(status->exited && status->code == 0) << how << ": " << status->describe();
    EXPECT_EQ(program.stderr_text(), "") << how;
}

TEST_F(Exit, RunsQuietlyAndEndsOnEsc) {
    // await_change(0, ...) returns the first recognised frame, so a nonzero result means the cycle
    // is on screen before any input is sent.
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    // Staying up for 1.2 s with nothing on stderr shows the program neither ends nor complains by
    // itself before Esc.
    sleep_for(milliseconds(1200));
    EXPECT_TRUE(program_->running());
    EXPECT_EQ(program_->stderr_text(), "");
    key("Escape");
    expect_clean_exit(*program_, "Esc");
}

// Ctrl+[ types the Esc character on X11 keyboards, and only the character counts.
TEST_F(Exit, CtrlLeftBracketEndsLikeEsc) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    key("ctrl+bracketleft");
    expect_clean_exit(*program_, "Ctrl+[");
}

TEST_F(Exit, EscWithACommandPendingEndsCleanly) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    // The comma starts a run, and Esc must still end the program while that run is going.
    keys({"comma", "Escape"});
    expect_clean_exit(*program_, "comma then Esc");
}

TEST_F(Exit, DoubleClickEnds) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    // The point lies inside the 1000 by 600 client area. The pause lets the pointer arrive before
    // the two clicks.
    move_to(500, 300);
    sleep_for(milliseconds(100));
    click(2);
    expect_clean_exit(*program_, "double click");
}

TEST_F(Exit, CloseRequestEnds) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    // The close comes through the window manager protocol rather than as a key or mouse event.
    x_.request_close(window_);
    expect_clean_exit(*program_, "WM_DELETE_WINDOW");
}

TEST_F(Exit, StepsAndRunsDoNotEndIt) {
    ASSERT_NE(await_change(0, milliseconds(3000)), 0);
    // Every step and run key typed in a row. None of them may end the program or write to stderr.
    keys({"comma", "period", "minus", "slash", "plus", "asterisk"});
    sleep_for(milliseconds(1200));
    EXPECT_TRUE(program_->running());
    EXPECT_EQ(program_->stderr_text(), "");
}

}  // namespace
}  // namespace e2e
