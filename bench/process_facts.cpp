// Readings of /proc for a running process.
#include "process_facts.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>

long status_kb(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The field must be followed right away by a colon, so "Vm" never matches "VmHWM:".
        if (!line.starts_with(field) || line.size() <= field.size() || line[field.size()] != ':') continue;
        std::istringstream value(line.substr(field.size() + 1));
        long kb = -1;
        value >> kb;
        return kb;
    }
    return -1;
}

std::optional<unsigned long long> cpu_ticks_from_stat(std::string_view line) {
    // The fields after the name's closing bracket start with the state, field 3 of
    // proc(5); utime and stime are fields 14 and 15.
    const auto close = line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::istringstream fields{std::string(line.substr(close + 1))};
    std::string skipped;
    // Eleven words, fields 3 to 13, are skipped; any missing means the line is cut short.
    for (int field = 3; field <= 13; ++field)
        if (!(fields >> skipped)) return std::nullopt;
    unsigned long long user = 0, system = 0;
    // A word that is not a number, or a line ending before stime, fails the read and gives
    // nothing.
    if (!(fields >> user >> system)) return std::nullopt;
    return user + system;
}

double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    const auto ticks = cpu_ticks_from_stat(line);
    // Ticks are divided by the clock ticks a second from sysconf: 187 ticks at 100 a second are
    // 1.87 s.
    return ticks ? static_cast<double>(*ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) : -1;
}

std::string gl_driver_loaded(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string vendor;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash + 1);
        // A *_dri.so is returned as soon as it is seen; only the first libGLX_ file is kept, and
        // only used when no *_dri.so turns up.
        if (file.find("_dri.so") != std::string::npos) return file;
        if (file.starts_with("libGLX_") && vendor.empty()) vendor = file;
    }
    return vendor.empty() ? "none" : vendor;
}
