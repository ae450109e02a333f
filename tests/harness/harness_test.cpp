// Checks of the end-to-end harness itself, on stand-in frames made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <sched.h>

#include "frames.hpp"
#include "process.hpp"
#include "timeline.hpp"
#include "x_display.hpp"

namespace e2e {
namespace {

// Like the real frames: a shared background with a few small pieces that move.
Image stand_in_frame(int n) {
    // A shared gradient background with two moving pieces: a dark disc of radius 30 circling
    // (500,300) at radius 150, 15 degrees per frame, and a light bar at x 80..139 whose top moves
    // between 40 and 160. Frame 7: angle pi/2, so cx 500, cy 450, bar top 160.
    Image f(1000, 600);
    const double angle = 2.0 * M_PI * (n - 1) / 24.0;
    const int cx = 500 + static_cast<int>(150 * std::cos(angle));
    const int cy = 300 + static_cast<int>(150 * std::sin(angle));
    const int piston = 100 + static_cast<int>(60 * std::sin(angle));
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            std::uint8_t* p = f.at(x, y);
            // x/4 over 0..999 gives 0..249 and y/3 over 0..599 gives 0..199, both within a byte.
            p[0] = static_cast<std::uint8_t>(x / 4);
            p[1] = static_cast<std::uint8_t>(y / 3);
            p[2] = 128;
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy < 30 * 30) p[0] = p[1] = p[2] = 20;
            if (x >= 80 && x < 140 && y >= piston && y < piston + 80) p[0] = p[1] = p[2] = 230;
        }
    return f;
}

std::vector<Image> stand_in_frames() {
    std::vector<Image> frames;
    for (int n = 1; n <= 24; ++n) frames.push_back(stand_in_frame(n));
    return frames;
}

const FrameMatcher& matcher() {
    // Built once and shared by every test, since the constructor compares all 24 frames pair by
    // pair.
    static const FrameMatcher m(stand_in_frames());
    return m;
}

Image plain_client(std::uint8_t grey) {
    Image c(1000, 600);
    std::fill(c.rgb.begin(), c.rgb.end(), grey);
    return c;
}

// The client area as the program draws it: a border and the frame clipped to the inner area.
Image client_showing(const Image& frame) {
    // Grey 200 stands for the border; only the frame's top-left 997x597 is copied, offset by
    // (2,2), as the rest lies outside the shown area.
    Image c = plain_client(200);
    for (int y = 0; y < k_shown_height; ++y)
        for (int x = 0; x < k_shown_width; ++x) std::copy_n(frame.at(x, y), 3, c.at(x + k_frame_left, y + k_frame_top));
    return c;
}

// A folder of its own for each test, as tests run side by side.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp replaces the Xs in place and creates the folder; the destructor removes it with
        // everything spawned processes wrote into it.
        char pattern[] = "/tmp/e2e-harness-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(FrameMatcher, RecognisesEveryFrameAtItsPlace) {
    for (int n = 1; n <= 24; ++n) {
        const Match m = matcher().identify(client_showing(matcher().frame(n)));
        EXPECT_EQ(m.frame, n) << m.describe();
    }
}

TEST(FrameMatcher, ToleratesSmallColourErrors) {
    // Each byte moves by at most 4, so mean differences stay far below k_max_best (16) while the
    // gaps to other frames keep the separation.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-4, 4);
    for (int n : {1, 2, 13, 24}) {
        Image c = client_showing(matcher().frame(n));
        for (auto& v : c.rgb) v = static_cast<std::uint8_t>(std::clamp(v + noise(rng), 0, 255));
        const Match m = matcher().identify(c);
        EXPECT_EQ(m.frame, n) << m.describe();
    }
}

// Rows from tear_row down, border included, come from the lower frame; the rest stays the upper
// frame.
Image torn(int upper, int lower, int tear_row) {
    Image c = client_showing(matcher().frame(upper));
    const Image below = client_showing(matcher().frame(lower));
    std::copy(below.at(0, tear_row), below.rgb.data() + below.rgb.size(), c.at(0, tear_row));
    return c;
}

struct Unrecognisable {
    const char* what;
    Image client;
};

TEST(FrameMatcher, ReportsNoFrameForWhatIsNotOneFrame) {
    // A tear where two frames are alike would leave one whole frame, so these go through
    // the middle of what moves.
    const Unrecognisable cases[] = {
        {"light background", plain_client(240)},
        {"black window", plain_client(0)},
        {"frame 3 over frame 15", torn(3, 15, 300)},
        {"frame 9 over frame 10", torn(9, 10, 300)},
        {"too small", Image(600, 400)},
    };
    // The plain windows must fail the whole-picture check, the torn ones the separation, and the
    // small one returns the default Match.
    for (const auto& c : cases) {
        const Match m = matcher().identify(c.client);
        EXPECT_EQ(m.frame, 0) << c.what << ": " << m.describe();
    }
}

TEST(FrameMatcher, CompareCatchesAOnePixelShift) {
    // Noise is all edges, so a shift by one pixel shows everywhere.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255);
    // Random bytes make both frames all edges, and two random frames differ by more than 24 in
    // most pixels, hence share above 0.5 against frame 1.
    std::vector<Image> busy(2, Image(1000, 600));
    for (auto& f : busy)
        for (auto& v : f.rgb) v = static_cast<std::uint8_t>(byte(rng));
    const FrameMatcher m(busy);

    const Image exact = client_showing(busy[1]);
    EXPECT_EQ(m.compare(exact, 2).mean, 0.0);
    EXPECT_EQ(m.compare(exact, 2).share, 0.0);
    EXPECT_GT(m.compare(exact, 1).share, 0.5);

    Image shifted = plain_client(200);
    for (int y = 0; y < k_shown_height; ++y)
        std::copy_n(busy[1].at(0, y), (k_shown_width - 1) * 3, shifted.at(k_frame_left + 1, y + k_frame_top));
    EXPECT_GT(m.compare(shifted, 2).share, 0.5);

    Image noisy = exact;
    std::uniform_int_distribution<int> noise(-3, 3);
    // Noise of at most 3 keeps every channel difference below 24, so no pixel counts as off; the
    // mean of |noise| is about 12/7, near 1.7, under 2.
    for (auto& v : noisy.rgb) v = static_cast<std::uint8_t>(std::clamp(v + noise(rng), 0, 255));
    EXPECT_LT(m.compare(noisy, 2).mean, 2.0);
    EXPECT_EQ(m.compare(noisy, 2).share, 0.0);
}

TEST(FrameMatcher, LoadsJpegFramesByNumber) {
    const TempDir temp;
    const auto& dir = temp.path;
    // Quality 90 leaves JPEG loss within the matcher's thresholds; after 17.jpg is removed, load
    // must throw rather than skip it.
    for (int n = 1; n <= 24; ++n) write_jpeg_file(stand_in_frame(n), dir / (std::to_string(n) + ".jpg"), 90);
    const FrameMatcher loaded = FrameMatcher::load(dir, 24);
    for (int n : {1, 5, 24}) {
        EXPECT_EQ(loaded.identify(client_showing(stand_in_frame(n))).frame, n);
        EXPECT_EQ(loaded.frame(n).width, 1000);
        EXPECT_EQ(loaded.frame(n).height, 600);
    }
    std::filesystem::remove(dir / "17.jpg");
    EXPECT_THROW(FrameMatcher::load(dir, 24), std::runtime_error);
}

TEST(Timeline, MergesSightingsAndSkipsUnrecognisedSamples) {
    // Frame 0 marks an unrecognised sample. The expected runs show frame 2 merged from 10 to 40
    // across the 0 at 30, and changes counted only between recognised frames: 2 to 3 and 3 to 4
    // here, and in the second call 5 to 6 and back, the 0 before the last 5 adding none.
    const std::vector<Sample> samples{{0, 0}, {10, 2}, {20, 2}, {30, 0}, {40, 2}, {50, 3}, {60, 0}, {70, 4}, {80, 4}};
    const auto runs = collapse(samples);
    ASSERT_EQ(runs.size(), 3u) << describe(runs);
    EXPECT_EQ(runs[0].frame, 2);
    EXPECT_EQ(runs[0].first_ms, 10);
    EXPECT_EQ(runs[0].last_ms, 40);
    EXPECT_EQ(runs[1].frame, 3);
    EXPECT_EQ(runs[2].frame, 4);
    EXPECT_EQ(runs[2].last_ms, 80);
    EXPECT_EQ(count_changes(samples), 2);
    EXPECT_EQ(count_changes({{0, 5}, {1, 6}, {2, 5}, {3, 0}, {4, 5}}), 2);
    EXPECT_EQ(describe(collapse({{0, 0}})), "(no frame seen)");
}

struct StepsCase {
    const char* what;
    std::vector<Run> runs;
    int delta;
    bool fine;
};

TEST(Timeline, StepsThroughFindsSkipsReversalsAndBadDurations) {
    // Each run is {frame, first_ms, last_ms}; an empty result from steps_through means the runs
    // pass. The too-fast case has frame 4 starting 210 ms after frame 3 and the too-slow one 910
    // ms after, outside 300..800, while the short first and last runs of the cut case still pass.
    const StepsCase cases[] = {
        {"one per tick", {{2, 0, 480}, {3, 500, 990}, {4, 1000, 1490}, {5, 1500, 1600}}, 1, true},
        {"wraps forward", {{23, 0, 400}, {24, 500, 990}, {1, 1000, 1490}, {2, 1500, 1500}}, 1, true},
        {"wraps back", {{2, 0, 400}, {1, 500, 990}, {24, 1000, 1490}, {23, 1500, 1500}}, -1, true},
        {"cut first and last runs", {{2, 0, 10}, {3, 20, 500}, {4, 520, 530}}, 1, true},
        {"a frame skipped", {{2, 0, 480}, {3, 500, 990}, {5, 1000, 1490}}, 1, false},
        {"wrong direction", {{5, 0, 480}, {4, 500, 990}, {3, 1000, 1490}}, 1, false},
        {"a tick too fast", {{2, 0, 480}, {3, 500, 700}, {4, 710, 1200}, {5, 1210, 1300}}, 1, false},
        {"a tick too slow", {{2, 0, 480}, {3, 500, 1400}, {4, 1410, 1900}, {5, 1910, 2000}}, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(steps_through(c.runs, c.delta, 300, 800).empty(), c.fine) << c.what;
}

TEST(WrapFrame, StaysInOneToTwentyFour) {
    // -1 gives ((-2 % 24) + 24) % 24 + 1 = 23; 0 gives 24.
    const int cases[][2] = {{0, 24}, {1, 1}, {24, 24}, {25, 1}, {26, 2}, {-1, 23}, {-23, 1}};
    for (const auto& c : cases) EXPECT_EQ(wrap_frame(c[0]), c[1]) << c[0];
}

TEST(Process, ReportsExitCodeAndStderr) {
    const TempDir dir;
    Process p({"sh", "-c", "echo out; echo complaint >&2; exit 3"}, dir.path);
    const auto status = p.wait_exit(std::chrono::milliseconds(5000));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 3);
    EXPECT_EQ(p.stderr_text(), "complaint\n");
    EXPECT_EQ(p.stdout_text(), "out\n");
}

TEST(Process, TimesOutAndKillsWhatRunsOn) {
    const TempDir dir;
    Process p({"sleep", "30"}, dir.path);
    EXPECT_FALSE(p.wait_exit(std::chrono::milliseconds(100)).has_value());
    EXPECT_TRUE(p.running());
    p.kill();
    // kill() has already reaped the child and cached its status, so a zero timeout returns it at
    // once; SIGKILL is signal 9.
    const auto status = p.wait_exit(std::chrono::milliseconds(0));
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, 9);
}

TEST(Process, PutsTheGivenEnvironmentOverOurs) {
    const TempDir dir;
    setenv("E2E_HARNESS_KEPT", "ours", 1);
    setenv("E2E_HARNESS_REPLACED", "ours", 1);
    const SpawnOptions options{{{"E2E_HARNESS_REPLACED", "theirs"}, {"E2E_HARNESS_NEW", "new"}}, {}};
    Process p(
        {"sh", "-c",
         "echo \"$E2E_HARNESS_KEPT $E2E_HARNESS_REPLACED $E2E_HARNESS_NEW\"; env | grep -c '^E2E_HARNESS_REPLACED='"},
        dir.path, options);
    ASSERT_TRUE(p.wait_exit(std::chrono::milliseconds(5000)).has_value());
    // grep -c prints 1, proving the replaced variable appears once, not next to our own copy.
    EXPECT_EQ(p.stdout_text(), "ours theirs new\n1\n");
    unsetenv("E2E_HARNESS_KEPT");
    unsetenv("E2E_HARNESS_REPLACED");
}

std::string allowed_cpus(const std::vector<int>& cpus) {
    const TempDir dir;
    // grep reads its own /proc/self/status, so the line shows the affinity the child started with.
    Process p({"grep", "Cpus_allowed_list", "/proc/self/status"}, dir.path, SpawnOptions{{}, cpus});
    if (!p.wait_exit(std::chrono::milliseconds(5000))) return "did not end";
    return p.stdout_text();
}

TEST(Process, RunsOnTheGivenProcessorsAndLeavesOursAlone) {
    cpu_set_t before, after;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(allowed_cpus({0}), "Cpus_allowed_list:\t0\n");
    // The 0-1 case needs both processors allowed for us, so it is skipped on machines without
    // them.
    if (CPU_ISSET(0, &before) && CPU_ISSET(1, &before)) {
        EXPECT_EQ(allowed_cpus({0, 1}), "Cpus_allowed_list:\t0-1\n");
    }
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    // Spawning with processors must restore the calling thread's own affinity afterwards.
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    std::ifstream own("/proc/self/status");
    std::string line;
    // Stops on our own Cpus_allowed_list line, leaving it in `line`.
    while (std::getline(own, line) && !line.starts_with("Cpus_allowed_list")) {
    }
    EXPECT_EQ(allowed_cpus({}), line + "\n") << "a child given no processors takes ours";
}

TEST(Process, TakesItsStartTimeBeforeTheChildRuns) {
    const TempDir dir;
    const auto before = std::chrono::steady_clock::now();
    Process p({"true"}, dir.path);
    EXPECT_GE(p.started(), before);
    EXPECT_LE(p.started(), std::chrono::steady_clock::now());
}

TEST(RunCommand, PassesTheExitCodeOn) {
    EXPECT_EQ(run_command({"true"}), 0);
    EXPECT_EQ(run_command({"sh", "-c", "exit 4"}), 4);
}

TEST(XDisplay, FindsCapturesAndClosesAStandInWindow) {
    XDisplay x;
    const Image frame = stand_in_frame(7);
    Image inner(k_shown_width, k_shown_height);
    for (int y = 0; y < k_shown_height; ++y) std::copy_n(frame.at(0, y), k_shown_width * 3, inner.at(0, y));
    // Only the shown area is drawn, at (2,2) in a 1000x600 client, so a capture should equal
    // client_showing(frame 7) exactly.
    const WindowId shown = x.show_image(inner, 1000, 600, k_frame_left, k_frame_top, "   Kalvendroth stand-in");

    const auto found = x.find_window("   Kalvendroth", std::chrono::milliseconds(2000));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, shown);
    // The title without its leading spaces must not be found.
    EXPECT_FALSE(x.find_window("Kalvendroth", std::chrono::milliseconds(50)).has_value());
    EXPECT_EQ(x.title(shown), "   Kalvendroth stand-in");
    EXPECT_EQ(x.client_size(shown).width, 1000);
    EXPECT_EQ(x.client_size(shown).height, 600);

    const auto shot = x.capture(shown);
    ASSERT_TRUE(shot.has_value());
    const Match m = matcher().identify(*shot);
    EXPECT_EQ(m.frame, 7) << m.describe();
    EXPECT_LT(m.best, 0.01) << "the capture should be exact";

    EXPECT_FALSE(x.received_close_request(shown));
    x.request_close(shown);
    EXPECT_TRUE(x.received_close_request(shown));
}

}  // namespace
}  // namespace e2e
