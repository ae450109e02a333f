// The machine a measurement was taken on.
#include "machine_facts.hpp"

#include <SDL.h>
#include <unistd.h>

#include <fstream>

std::string machine_facts() {
    std::string model = "unknown CPU";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        auto colon = line.find(':');
        if (colon != std::string::npos) model = line.substr(line.find_first_not_of(" \t", colon + 1));
        break;
    }
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + model + ", SDL " + std::to_string(sdl.major) +
           "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
}

std::string load_average() {
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
