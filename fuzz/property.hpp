// Ending a fuzz run on a broken property, with the reason on stderr.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// libFuzzer saves the input of a run that aborts, so a broken property is kept and
// reported the same way as a sanitizer's finding.
[[noreturn]] inline void property_broken(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

// Plain text, so the check costs nothing on the many runs where it holds.
inline void require(bool holds, const char* what) {
    if (!holds) property_broken(what);
}
