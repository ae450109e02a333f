// What every measurement works with.
#include "bench_context.hpp"

#include <cstdlib>

std::vector<const Subject*> BenchContext::subjects() const {
    std::vector<const Subject*> all{&program, &bare_window};
    if (feh) all.push_back(&*feh);
    return all;
}

// The pointer is parked before each start so every subject opens alike; spaces in the subject's
// name become dashes for its folder under output_dir, so "bare window" writes into bare-window.
SubjectRun BenchContext::start(const Subject& subject, const std::vector<int>& cpus) {
    input.park_pointer();
    std::string folder = subject.name;
    for (char& c : folder)
        if (c == ' ') c = '-';
    return SubjectRun(subject, watch, x, output_dir / folder, cpus);
}

// Text that atoi cannot read gives 0 and falls back as an unset variable would, while "12abc"
// reads as 12.
int env_count(const char* name, int fallback) {
    const char* value = std::getenv(name);
    const int count = value ? std::atoi(value) : 0;
    return count > 0 ? count : fallback;
}
