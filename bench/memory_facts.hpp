// Where a process's memory is: the kernel's count of resident pages and malloc's own.
#pragma once

#include <sys/types.h>

#include <string>

// A field of /proc/<pid>/status in kB (VmRSS, VmHWM, RssAnon, ...); -1 when unreadable.
long status_kb(pid_t pid, const std::string& field);

// "memory hwm=.. rss=.. anon=.. file=.. heap=.. mmapped=.. malloc_free=.." of this
// process, all in kB, for the parent to read.
std::string memory_facts();
