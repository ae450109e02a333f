// Where a process's memory is.
#include "memory_facts.hpp"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

long status_kb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 tests that the line starts with the field and a colon, so "Vm" does
        // not match "VmHWM:".
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        long kb = -1;
        value >> kb;
        return kb;
    }
    return -1;
}

std::string memory_facts() {
    pid_t self = getpid();
    // mallinfo2 counts bytes, so each field is divided by 1024: arena is the main heap, hblkhd the
    // mmapped blocks, uordblks what is in use, fordblks what is free.
    struct mallinfo2 heap = mallinfo2();
    std::ostringstream facts;
    facts << "memory hwm=" << status_kb(self, "VmHWM") << " rss=" << status_kb(self, "VmRSS")
          << " anon=" << status_kb(self, "RssAnon") << " file=" << status_kb(self, "RssFile")
          << " shmem=" << status_kb(self, "RssShmem") << " heap=" << heap.arena / 1024
          << " mmapped=" << heap.hblkhd / 1024 << " malloc_used=" << heap.uordblks / 1024
          << " malloc_free=" << heap.fordblks / 1024;
    return facts.str();
}
