// The child side of the report pipe.
#include "report.hpp"

#include <unistd.h>

#include <cstdlib>

namespace {

// Read from the environment, never guessed from which descriptors are open: the X
// connection may well hold the number the parent would have used.
int report_fd() {
    static const int fd = [] {
        const char* value = std::getenv(k_report_fd_variable);
        return value ? std::atoi(value) : 1;
    }();
    return fd;
}

}  // namespace

void report(const std::string& line) {
    std::string text = line + "\n";
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t wrote = write(report_fd(), data, left);
        if (wrote <= 0) return;
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}
