// What /proc tells about a running process from outside it: memory, CPU time, what it loaded.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// A field of /proc/<pid>/status in kB (VmHWM, VmRSS, ...); -1 when unreadable.
long status_kb(pid_t pid, std::string_view field);

// User plus system time, all threads, in clock ticks, from a line of /proc/<pid>/stat;
// nothing when the line is not one. The name in brackets may hold spaces and brackets.
std::optional<unsigned long long> cpu_ticks_from_stat(std::string_view line);

// The CPU time the process has used, in seconds; -1 when unreadable.
double cpu_seconds(pid_t pid);

// The GL driver the process has loaded (Mesa's *_dri.so or a vendor's libGLX_*), from
// /proc/<pid>/maps, or "none": the one fact about its renderer visible from outside.
std::string gl_driver_loaded(pid_t pid);
