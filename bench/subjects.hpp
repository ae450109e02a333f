// The programs the bench compares, how each is started, and each one running with its window.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "damage_watch.hpp"
#include "process.hpp"
#include "x_display.hpp"

struct Subject {
    std::string name;
    std::vector<std::string> argv;
    e2e::SpawnOptions options;
    std::string title_prefix;  // how its window's title starts, to know the window is its own
};

// What the bare window adds to its environment to take the path the program's default is
// going to take, SDL's software renderer without framebuffer acceleration: nothing when
// the bench's own environment sets either variable, so both children then run on the
// user's choice. `lookup` reads a variable of the bench's environment.
std::vector<std::pair<std::string, std::string>> bare_window_environment(
    const std::function<const char*(const char*)>& lookup);

// The program exactly as built, with the bench's environment untouched.
Subject program_subject();
// bench/bare_window.cpp's window.
Subject bare_window_subject();
// feh showing the 24 frames in number order; nothing when feh is not installed.
std::optional<Subject> feh_subject();

// The renderer settings each child sees, in one line for the report.
std::string renderer_settings();

// A subject started and shown. Its first paint is the first damage on its window after
// the window mapped; the constructor throws when none comes within `timeout`, or when the
// window painted is not the subject's own. Its output goes to files in `output_dir`.
class SubjectRun {
public:
    SubjectRun(const Subject& subject, DamageWatch& watch, e2e::XDisplay& x, const std::filesystem::path& output_dir,
               const std::vector<int>& cpus = {}, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    e2e::Process& process() { return process_; }
    WindowId window() const { return paint_.window; }
    // From the start of the process to its window's first paint.
    double ready_ms() const;
    const FirstPaint& first_paint() const { return paint_; }
    Clock::time_point started() const { return process_.started(); }

    // Ends the child as a window manager's close box would, with WM_DELETE_WINDOW, and
    // throws unless it ended with status 0 and nothing on stderr. Not SIGTERM: an idle SDL
    // 2.26 window and feh were each seen to go on waiting for X events after it.
    void end();

private:
    std::string name_;
    e2e::XDisplay& x_;
    e2e::Process process_;
    FirstPaint paint_;
};
