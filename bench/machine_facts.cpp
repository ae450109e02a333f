// The machine a measurement was taken on.
#include "machine_facts.hpp"

#include <unistd.h>

#include <fstream>

std::string machine_facts() {
    std::string model = "unknown CPU";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // Only the first "model name" line is used; if it has no colon the search still ends and
        // the model stays "unknown CPU".
        if (!line.starts_with("model name")) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos) model = line.substr(line.find_first_not_of(" \t", colon + 1));
        break;
    }
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + model;
}

std::string load_average() {
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    // Takes the first three whitespace-separated words; an unreadable file leaves them empty.
    loadavg >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
