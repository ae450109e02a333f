// Starts programs for the end-to-end tests and watches how they end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ExitStatus {
    bool exited = false;  // false: killed by `signal`
    int code = 0;
    int signal = 0;
    std::string describe() const;
};

// How a child differs from us when it starts.
struct SpawnOptions {
    // Variables set in the child's environment, over ours of the same name.
    std::vector<std::pair<std::string, std::string>> environment;
    // The processors the child may run on; empty for ours.
    std::vector<int> cpus;
};

// A child process with stdin from /dev/null and stdout and stderr in files. The child is
// killed when this object goes, so a failing test never leaves it running.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::filesystem::path& output_dir,
            const SpawnOptions& options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // Read right before the child was started, for timing what it does from its very start.
    std::chrono::steady_clock::time_point started() const { return started_; }
    bool running();
    // The exit status, or nothing if the process is still running after `timeout`.
    std::optional<ExitStatus> wait_exit(std::chrono::milliseconds timeout);
    void kill();

    std::string stderr_text() const;
    std::string stdout_text() const;

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::chrono::steady_clock::time_point started_;
    std::filesystem::path stdout_path_;
    std::filesystem::path stderr_path_;
};

// Runs a command to completion; returns its exit code, or -1 if it did not exit normally.
int run_command(const std::vector<std::string>& argv);

}  // namespace e2e
