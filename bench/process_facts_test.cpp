// Reading a process's CPU time out of /proc/<pid>/stat.
#include <gtest/gtest.h>

#include <unistd.h>

#include "process_facts.hpp"

namespace {

struct StatCase {
    const char* what;
    const char* line;
    std::optional<unsigned long long> ticks;
};

TEST(CpuTicksFromStat, AddsUserAndSystemTime) {
    // The first case sums utime 150 and stime 37 to 187; the second counts fields from the last
    // ')', giving 5 plus 6.
    const StatCase cases[] = {
        {"a plain name", "4242 (kalvendroth) S 1 4242 4242 0 -1 4194560 2337 0 0 0 150 37 0 0 20 0 4 0 1000 0 0", 187},
        {"a name with spaces and brackets", "7 (a) b (c)) R 1 7 7 0 -1 0 0 0 0 0 5 6 0 0 20 0 1 0 1 0 0", 11},
        {"no bracket", "7 kalvendroth R 1 7 7 0 -1 0 0 0 0 0 5 6", std::nullopt},
        {"cut short before stime", "7 (x) R 1 7 7 0 -1 0 0 0 0 0 5", std::nullopt},
        {"a word where a number belongs", "7 (x) R 1 7 7 0 -1 0 0 0 0 0 five 6 0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cpu_ticks_from_stat(c.line), c.ticks) << c.what;
}

TEST(ProcessFacts, ReadTheirOwnProcess) {
    const pid_t self = getpid();
    // The peak can never be below the resident size read just after it, and a running test process
    // has some.
    EXPECT_GT(status_kb(self, "VmHWM"), 0);
    EXPECT_GE(status_kb(self, "VmHWM"), status_kb(self, "VmRSS"));
    EXPECT_EQ(status_kb(self, "VmNoSuchField"), -1);
    // "Vm" alone is the start of every field's name, never a field.
    EXPECT_EQ(status_kb(self, "Vm"), -1);
    EXPECT_GE(cpu_seconds(self), 0.0);
    // The test process is expected to load no GL library, so neither kind of file is found.
    EXPECT_EQ(gl_driver_loaded(self), "none");
}

}  // namespace
