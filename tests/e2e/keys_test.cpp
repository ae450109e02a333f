// Typed keys: running the cycle forward and back, single steps, stopping in place.
#include "program_fixture.hpp"

namespace e2e {
namespace {

// Keeps only letters and digits, because GoogleTest parameter names allow no other characters. For
// example, "KP_Multiply" becomes "KPMultiply".
std::string key_name(const std::string& key) {
    std::string name;
    for (char c : key)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

using Keys = ProgramTest;

TEST_F(Keys, PeriodStopsTheFreeRunningCycleOneFrameOn) {
    const int g = fresh_frame();
    ASSERT_NE(g, 0);
    // The time is taken around the key press so that a slow send can be told apart below.
    const auto pressed = Clock::now();
    key("period");
    // How long sending the key took. A slow send may let one more free tick pass before the stop
    // takes hold.
    const auto lag = std::chrono::duration_cast<milliseconds>(Clock::now() - pressed);
    sleep_for(k_after_tick);
    const int f = frame_now();
    // Pressed right after a tick, the next tick carries the step out.
    if (lag < milliseconds(250))
        EXPECT_EQ(f, wrap_frame(g + 1));
    else
        EXPECT_TRUE(f == wrap_frame(g + 1) || f == wrap_frame(g + 2)) << f << " after " << g;
    // Once stopped, the frame must hold for well over a tick.
    EXPECT_TRUE(stays(f, milliseconds(1300)));
}

TEST_F(Keys, WrapFromTwentyFourToOneAndBack) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0);
    key("minus");
    // Press the stop right as 24 shows, so the stop lands on the tick after it.
    int seen = f;
    // 26 ticks of up to 600 ms each cover a full lap of the 24 frames with room to spare.
    const auto deadline = Clock::now() + milliseconds(26 * 600);
    while (seen != 24 && Clock::now() < deadline) seen = await_change(seen, milliseconds(1500));
    ASSERT_EQ(seen, 24);
    // Slash stops the backward run where it is, so the cycle holds at 24.
    key("slash");
    sleep_for(k_after_tick);
    ASSERT_EQ(frame_now(), 24);
    key("period");
    sleep_for(k_after_tick);
    EXPECT_EQ(frame_now(), 1);
    key("slash");
    sleep_for(k_after_tick);
    EXPECT_EQ(frame_now(), 24);
}

// A key under test and the frame change it should cause: +1 forward, -1 back.
struct Step {
    std::string key;
    int delta;
};
// Lets GoogleTest print a Step in failure messages instead of its raw bytes.
void PrintTo(const Step& s, std::ostream* os) { *os << s.key << " (" << s.delta << ")"; }

// Test names for the tables below; GoogleTest's macros leave no room for lambdas under -Wshadow.
std::string step_name(const ::testing::TestParamInfo<Step>& p) { return key_name(p.param.key); }

class StepKeys : public ProgramTest, public ::testing::WithParamInterface<Step> {};

TEST_P(StepKeys, MoveOneFrameFromAStopAndStopAgain) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0) << look().describe();
    // Without a confirmed stop, a frame change after the key could come from the free run rather
    // than the step.
    ASSERT_TRUE(stays(f, milliseconds(1100))) << "the cycle did not stop";
    key(GetParam().key);
    sleep_for(k_after_tick);
    // For example, from frame 10 slash expects 9, and from there a second slash expects 8.
    const int expected = wrap_frame(f + GetParam().delta);
    EXPECT_EQ(frame_now(), expected) << "from " << f;
    EXPECT_TRUE(stays(expected, milliseconds(1100)));
    // And once more, so that a step that only works from some states shows.
    key(GetParam().key);
    sleep_for(k_after_tick);
    EXPECT_EQ(frame_now(), wrap_frame(expected + GetParam().delta));
}

// Main-keyboard and keypad keys that type the step characters. Period, asterisk and KP_Multiply
// step forward; slash and KP_Divide step back.
INSTANTIATE_TEST_SUITE_P(Keys, StepKeys,
                         ::testing::Values(Step{"period", 1}, Step{"asterisk", 1}, Step{"KP_Multiply", 1},
                                           Step{"slash", -1}, Step{"KP_Divide", -1}),
                         step_name);

class RunKeys : public ProgramTest, public ::testing::WithParamInterface<Step> {};

// A run key first jumps two frames and then moves one frame per tick in its direction.
TEST_P(RunKeys, JumpTwoFramesThenMoveOnePerTick) {
    const int f = stop_cycle();
    ASSERT_NE(f, 0) << look().describe();
    const int d = GetParam().delta;
    key(GetParam().key);
    // At least four runs are needed: the stopped frame, the jump, and two more ticks to judge the
    // pace.
    const auto runs = collapse(record(milliseconds(2600)));
    const std::string seen = describe(runs);
    ASSERT_GE(runs.size(), 4u) << "from " << f << ": " << seen;
    EXPECT_EQ(runs[0].frame, f) << seen;
    // For example, from frame 10, comma must show 12 next, and minus must show 8.
    EXPECT_EQ(runs[1].frame, wrap_frame(f + 2 * d)) << "from " << f << ": " << seen;
    // The stopped frame is dropped so the pace check starts at the jump. An empty string from
    // steps_through means it found nothing to report.
    const std::vector<e2e::Run> running(runs.begin() + 1, runs.end());
    EXPECT_EQ(steps_through(running, d, 300.0, 800.0), "") << "from " << f;
}

// Plus and KP_Add run forward like comma; minus and KP_Subtract run back.
INSTANTIATE_TEST_SUITE_P(Keys, RunKeys,
                         ::testing::Values(Step{"comma", 1}, Step{"plus", 1}, Step{"KP_Add", 1}, Step{"minus", -1},
                                           Step{"KP_Subtract", -1}),
                         step_name);

// A run key with its direction, and the step key pressed while that run is going.
struct StopInPlace {
    std::string run_key;
    int delta;
    std::string step_key;
};
void PrintTo(const StopInPlace& s, std::ostream* os) { *os << s.run_key << " then " << s.step_key; }

// Joins both key names, such as "minus_slash" and "minus_period". This keeps the two minus rows
// distinct.
std::string stop_name(const ::testing::TestParamInfo<StopInPlace>& p) {
    return key_name(p.param.run_key) + "_" + key_name(p.param.step_key);
}

class StopKeys : public ProgramTest, public ::testing::WithParamInterface<StopInPlace> {};

TEST_P(StopKeys, StopARunWhereItIs) {
    const auto& p = GetParam();
    const int f = stop_cycle();
    ASSERT_NE(f, 0) << look().describe();
    key(p.run_key);
    // The first change after the run key must be the two-frame jump, then one single step.
    const int jumped = await_change(f, milliseconds(1500));
    ASSERT_EQ(jumped, wrap_frame(f + 2 * p.delta));
    // Waiting for this change puts the stop key right after a tick.
    const int g = await_change(jumped, milliseconds(1500));
    ASSERT_EQ(g, wrap_frame(jumped + p.delta));

    const auto pressed = Clock::now();
    key(p.step_key);
    const auto lag = std::chrono::duration_cast<milliseconds>(Clock::now() - pressed);
    // 1.2 s covers more than a tick, so a run that went on would show another frame.
    sleep_for(milliseconds(1200));
    const int h = frame_now();
    // Right after a tick there is most of a period before the next; a slow key press may
    // let the run take one more frame first.
    if (lag < milliseconds(250))
        EXPECT_EQ(h, g) << "key sent " << lag.count() << " ms after frame " << g << " showed";
    else
        EXPECT_TRUE(h == g || h == wrap_frame(g + p.delta)) << h << " after " << g;
    EXPECT_TRUE(stays(h, milliseconds(1100)));

    // The run is over: a step now moves again.
    key("period");
    sleep_for(k_after_tick);
    // The step is forward even after a backward run, so a stop from a minus run must still give h
    // + 1.
    EXPECT_EQ(frame_now(), wrap_frame(h + 1));
}

// A step key of either direction stops a run of either direction; for example, a minus run is
// stopped by period as well as slash.
INSTANTIATE_TEST_SUITE_P(Keys, StopKeys,
                         ::testing::Values(StopInPlace{"comma", 1, "period"}, StopInPlace{"minus", -1, "slash"},
                                           StopInPlace{"plus", 1, "asterisk"}, StopInPlace{"minus", -1, "period"},
                                           StopInPlace{"KP_Add", 1, "KP_Divide"}),
                         stop_name);

// Parameters such as "Return" or "8" keep their names, because they are already alphanumeric.
std::string other_name(const ::testing::TestParamInfo<std::string>& p) { return key_name(p.param); }

class OtherKeys : public ProgramTest, public ::testing::WithParamInterface<std::string> {};

// "=" and "8" share their keys with "+" and "*": only the typed character counts.
TEST_P(OtherKeys, NeitherStartNorStopTheCycle) {
    // A fresh frame leaves nearly a whole tick ahead, so the recording below starts with the free
    // run intact.
    const int g = fresh_frame();
    ASSERT_NE(g, 0);
    key(GetParam());
    const auto runs = collapse(record(milliseconds(1300)));
    // Three or more runs in 1.3 s show that the free run went on after the key.
    ASSERT_GE(runs.size(), 3u) << "the free run stopped: " << describe(runs);
    EXPECT_EQ(steps_through(runs, 1, 300.0, 800.0), "");

    // Second half: stop the cycle with period, then check that the same key does not start it
    // again.
    key("period");
    sleep_for(k_after_tick);
    const int f = frame_now();
    ASSERT_NE(f, 0);
    key(GetParam());
    EXPECT_TRUE(stays(f, milliseconds(1300)));
    // None of these keys may end the program either.
    EXPECT_TRUE(program_->running());
}

// Space and Return type no step or run character, and "a" is an ordinary letter.
INSTANTIATE_TEST_SUITE_P(Keys, OtherKeys, ::testing::Values("a", "equal", "8", "space", "Return"), other_name);

}  // namespace
}  // namespace e2e
