// The running program under test, with the means to look at it and to type and click on it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frames.hpp"
#include "process.hpp"
#include "timeline.hpp"
#include "user_input.hpp"
#include "x_display.hpp"

namespace e2e {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline constexpr const char* k_caption =
    "   Kalvendroth 2stroke/uniflow   4stroke lubrication   crank-cam intake-valve control   128mm stroke 79.5/120 mm "
    "bore 520mm height     Use: mouse , . /     ESC to Quit";
inline constexpr int k_frames = 24;
// Longer than a tick with room to spare: a key or movement has surely been carried out.
inline constexpr milliseconds k_after_tick{750};

void sleep_for(milliseconds duration);

// Starts the program afresh for every test and kills whatever is left of it afterwards.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    // What the program is started with beyond the test's own environment.
    virtual SpawnOptions program_options() const { return {}; }
    void TearDown() override;

    static const FrameMatcher& frames();

    Match look();
    int frame_now() { return look().frame; }
    // Samples the screen as fast as capturing allows, for `duration`.
    std::vector<Sample> record(milliseconds duration);
    // Polls until a recognised frame other than `from` shows (0: any frame); 0 on timeout.
    int await_change(int from, milliseconds timeout);
    // Waits for the first tick's frame and then for the next change, and returns the new
    // frame as soon as it shows, so that nearly a whole tick lies ahead.
    int fresh_frame();
    // Whether `frame` stays on screen, sampled throughout `duration`; explains otherwise.
    ::testing::AssertionResult stays(int frame, milliseconds duration);
    // Stops the free-running cycle with "." and returns the frame it stopped on.
    int stop_cycle();

    void keys(const std::vector<std::string>& names);
    void key(const std::string& name) { keys({name}); }
    // Moves the pointer to client pixel (x, y).
    void move_to(int x, int y);

    XDisplay x_;
    std::unique_ptr<Process> program_;
    WindowId window_ = 0;
    Clock::time_point started_;
    std::filesystem::path dir_;
};

}  // namespace e2e
