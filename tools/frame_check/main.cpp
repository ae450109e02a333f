// Fails the build, one line per fault, when a frame picture cannot go into the program.
#include "frame_check.hpp"
#include "frame_format.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: frame_check FRAMES_DIR\n";
        return 2;
    }
    try {
        const auto faults = check_frames(argv[1], k_frame_count);
        for (const auto& fault : faults) {
            std::cerr << fault << '\n';
        }
        return faults.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "frame_check: " << error.what() << '\n';
        return 1;
    }
}
