// The programs the bench compares, and each one running.
#include "subjects.hpp"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#ifndef KALVENDROTH_PROGRAM
// These paths are empty when the build does not define them.
#define KALVENDROTH_PROGRAM ""
#endif
#ifndef KALVENDROTH_BARE_WINDOW
#define KALVENDROTH_BARE_WINDOW ""
#endif
#ifndef KALVENDROTH_FRAMES
#define KALVENDROTH_FRAMES ""
#endif

namespace {

constexpr const char* k_render_driver = "SDL_RENDER_DRIVER";
constexpr const char* k_framebuffer_acceleration = "SDL_FRAMEBUFFER_ACCELERATION";

// Tries each PATH entry in order and returns the first candidate that is executable, or nothing
// when PATH is unset. An empty entry yields the bare command, so it is looked up relative to the
// working folder. A trailing colon adds no extra entry, because the loop stops once the rest is
// empty.
std::optional<std::filesystem::path> on_path(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / command;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
    return std::nullopt;
}

// Creates the folder and returns the same reference, so it can be used in SubjectRun's member
// initializers before process_ is built.
const std::filesystem::path& made(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

// Gives "NAME=value", or "NAME unset" when the variable is absent; a variable set to empty gives
// "NAME=".
std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return std::string(name) + (value ? "=" + std::string(value) : " unset");
}

}  // namespace

std::vector<std::pair<std::string, std::string>> bare_window_environment(
    const std::function<const char*(const char*)>& lookup) {
    // A variable that is present counts as set even when empty, and then neither variable is
    // added.
    if (lookup(k_render_driver) || lookup(k_framebuffer_acceleration)) return {};
    return {{k_render_driver, "software"}, {k_framebuffer_acceleration, "0"}};
}

Subject program_subject() { return {"program", {KALVENDROTH_PROGRAM}, {}, "   Kalvendroth"}; }

Subject bare_window_subject() {
    return {"bare window", {KALVENDROTH_BARE_WINDOW}, {bare_window_environment(std::getenv), {}}, "bare window"};
}

std::optional<Subject> feh_subject() {
    const auto feh = on_path("feh");
    if (!feh) return std::nullopt;
    // The feh command line is followed by the frames 1.jpg through 24.jpg in the frames folder.
    Subject subject{"feh", {feh->string()}, {}, "feh"};
    // Counted out, never listed: a listing would put 10.jpg before 2.jpg.
    for (int n = 1; n <= 24; ++n)
        subject.argv.push_back(std::string(KALVENDROTH_FRAMES) + "/" + std::to_string(n) + ".jpg");
    return subject;
}

// With neither variable set, this gives "program: SDL_RENDER_DRIVER unset,
// SDL_FRAMEBUFFER_ACCELERATION unset; bare window: SDL_RENDER_DRIVER=software
// SDL_FRAMEBUFFER_ACCELERATION=0, set by the bench".
std::string renderer_settings() {
    const auto added = bare_window_environment(std::getenv);
    std::string bare = added.empty() ? "the same, from the bench's environment" : "";
    for (const auto& [name, value] : added) bare += (bare.empty() ? "" : " ") + name + "=" + value;
    if (!added.empty()) bare += ", set by the bench";
    return "program: " + setting(k_render_driver) + ", " + setting(k_framebuffer_acceleration) +
           "; bare window: " + bare;
}

// The output folder is created in the initializer list before process_ spawns the child, because
// members are initialized in declaration order.
SubjectRun::SubjectRun(const Subject& subject, DamageWatch& watch, e2e::XDisplay& x,
                       const std::filesystem::path& output_dir, const std::vector<int>& cpus,
                       std::chrono::milliseconds timeout)
    : name_(subject.name),
      x_(x),
      process_(subject.argv, made(output_dir), e2e::SpawnOptions{subject.options.environment, cpus}) {
    // The wait is measured from the process start, so `timeout` also covers the child's own
    // start-up.
    const auto paint = watch.await_first_paint(process_.started(), timeout);
    if (!paint) {
        process_.kill();
        throw std::runtime_error(name_ + ": no window painted within " + std::to_string(timeout.count()) +
                                 " ms; stderr: " + process_.stderr_text());
    }
    paint_ = *paint;
    // The child is killed before each throw in the constructor, because no SubjectRun exists
    // afterwards to end it.
    if (const std::string title = x.title(paint_.window); !title.starts_with(subject.title_prefix)) {
        process_.kill();
        throw std::runtime_error(name_ + ": the window that painted first is \"" + title + "\", not its own");
    }
}

double SubjectRun::ready_ms() const {
    return std::chrono::duration<double, std::milli>(paint_.painted - process_.started()).count();
}

// Waits up to 10 s after the close request. Only a timeout kills the child. A non-zero status, a
// signal or any stderr text throws after the child has already exited.
void SubjectRun::end() {
    x_.request_close(paint_.window);
    auto status = process_.wait_exit(std::chrono::seconds(10));
    if (!status) {
        process_.kill();
        throw std::runtime_error(name_ + " did not end within 10 s of the request to close its window");
    }
    if (!status->exited || status->code != 0)
        throw std::runtime_error(name_ + " ended with " + status->describe() + "; stderr: " + process_.stderr_text());
    if (const std::string errors = process_.stderr_text(); !errors.empty())
        throw std::runtime_error(name_ + " wrote to stderr: " + errors);
}
