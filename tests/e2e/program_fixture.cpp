// Launch, observation and input for the end-to-end tests.
#include "program_fixture.hpp"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

#ifndef KALVENDROTH_PROGRAM
// Fallbacks for builds that do not define the paths; setting() then has only the environment to go
// by.
#define KALVENDROTH_PROGRAM ""
#endif
#ifndef KALVENDROTH_FRAMES
#define KALVENDROTH_FRAMES ""
#endif

namespace e2e {

namespace {

// The build supplies both paths; the environment may point elsewhere, as at a debug build.
std::string setting(const char* variable, const char* built_in) {
    const char* value = std::getenv(variable);
    // An unset or empty variable falls back to the built-in value.
    return value && *value ? value : built_in;
}

// Fractional milliseconds from t to now, used as sample timestamps.
double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

void sleep_for(milliseconds duration) { std::this_thread::sleep_for(duration); }

const FrameMatcher& ProgramTest::frames() {
    // Function-local static: the frames load once per test process and every test shares them. If
    // loading throws, the static stays uninitialised and the next call tries again.
    static const FrameMatcher matcher =
        FrameMatcher::load(setting("KALVENDROTH_FRAMES_DIR", KALVENDROTH_FRAMES), k_frames);
    return matcher;
}

void ProgramTest::SetUp() {
    // Loading the frames first makes a bad frame directory fail the test before any program is
    // started.
    ASSERT_NO_THROW(frames()) << "cannot read the frames from "
                              << setting("KALVENDROTH_FRAMES_DIR", KALVENDROTH_FRAMES);

    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. The directory
    // is handed to Process and removed in TearDown.
    char pattern[] = "/tmp/kalvendroth-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;

    // A window that opens under the pointer gets a movement, which would change the period.
    ASSERT_NO_THROW(move_pointer_on_screen(1270, 1010));

    const std::string program = setting("KALVENDROTH_PROGRAM", KALVENDROTH_PROGRAM);
    // Taken just before the launch so tests can time events from the start of the program.
    started_ = Clock::now();
    program_ = std::make_unique<Process>(std::vector<std::string>{program}, dir_, program_options());
    // The prefix matches the caption's leading spaces. Start-up gets up to 10 s.
    const auto window = x_.find_window("   Kalvendroth", milliseconds(10000));
    ASSERT_TRUE(window.has_value()) << "no window from " << program << "; stderr: " << program_->stderr_text();
    window_ = *window;
    // A window that did not take focus is only noted, not failed.
    if (!x_.await_focus(window_, milliseconds(2000)))
        std::fprintf(stderr, "note: the window did not take the focus by itself; it was given it\n");
}

void ProgramTest::TearDown() {
    if (program_) {
        // Kills whatever is left even after a clean exit, so no program outlives its test.
        program_->kill();
        // Stderr is echoed only for failed tests, to keep passing output quiet.
        if (HasFailure()) {
            const std::string err = program_->stderr_text();
            if (!err.empty()) std::fprintf(stderr, "program stderr:\n%s\n", err.c_str());
        }
    }
    // dir_ is still empty if SetUp stopped before mkdtemp succeeded; then nothing is removed.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

Match ProgramTest::look() {
    const auto shot = x_.capture(window_);
    // A failed capture gives a default Match. Callers treat frame 0 as nothing recognised.
    return shot ? frames().identify(*shot) : Match{};
}

std::vector<Sample> ProgramTest::record(milliseconds duration) {
    std::vector<Sample> samples;
    const auto start = Clock::now();
    while (Clock::now() - start < duration) samples.push_back({ms_since(start), frame_now()});
    return samples;
}

int ProgramTest::await_change(int from, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const int f = frame_now();
        // Zero is skipped, so a screenshot with no recognised frame never ends the wait early.
        if (f != 0 && f != from) return f;
        sleep_for(milliseconds(2));
    }
    return 0;
}

int ProgramTest::fresh_frame() {
    const int first = await_change(0, milliseconds(3000));
    if (first == 0) return 0;
    // The second wait returns a frame that has only just appeared.
    return await_change(first, milliseconds(2000));
}

::testing::AssertionResult ProgramTest::stays(int frame, milliseconds duration) {
    const auto samples = record(duration);
    // Any other sample, an unrecognised 0 included, fails. The message reports the first one with
    // its time.
    for (const auto& s : samples)
        if (s.frame != frame)
            return ::testing::AssertionFailure()
                   << "expected frame " << frame << " to stay for " << duration.count() << " ms; saw "
                   << describe(collapse(samples)) << " (first deviation at " << s.ms << " ms: " << s.frame << ")";
    return ::testing::AssertionSuccess() << samples.size() << " samples";
}

int ProgramTest::stop_cycle() {
    // Returns 0 if no frame came within 3 s; callers check this with ASSERT_NE.
    if (await_change(0, milliseconds(3000)) == 0) return 0;
    key("period");
    // Gives the stop time to take effect before the frame is read.
    sleep_for(k_after_tick);
    return frame_now();
}

void ProgramTest::keys(const std::vector<std::string>& names) { press_keys(names); }

// x and y are relative to the window's client area.
void ProgramTest::move_to(int x, int y) { move_pointer(window_, x, y); }

}  // namespace e2e
