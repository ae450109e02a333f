// What every measurement works with: the X connections, the subjects and the figures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "damage_watch.hpp"
#include "figures.hpp"
#include "subjects.hpp"
#include "x_display.hpp"
#include "x_input.hpp"

struct BenchContext {
    DamageWatch watch;
    XInput input;
    e2e::XDisplay x;
    Figures figures;
    std::filesystem::path output_dir;  // the children's stdout and stderr
    Subject program = program_subject();
    Subject bare_window = bare_window_subject();
    std::optional<Subject> feh = feh_subject();

    // The program, the bare window, and feh where it is installed, in the order they alternate.
    std::vector<const Subject*> subjects() const;
    // Starts `subject` with the pointer parked, and waits for its first paint.
    SubjectRun start(const Subject& subject, const std::vector<int>& cpus = {});
};

// A count from the environment, `fallback` when unset or not a positive number.
int env_count(const char* name, int fallback);
