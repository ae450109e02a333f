// The child side of the report pipe: one line per fact, written as it happens.
#pragma once

#include <string>

// Names the file descriptor a child reports on; set by the parent for each child.
inline constexpr const char* k_report_fd_variable = "KALVENDROTH_BENCH_REPORT_FD";

// Writes `line` and a newline in one write, so that lines never interleave: to the
// descriptor the parent named, or to stdout when the program runs on its own.
void report(const std::string& line);
