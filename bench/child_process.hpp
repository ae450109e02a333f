// A bench program started as a child, with a pipe on which it reports lines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

struct ChildExit {
    bool exited = false;  // false: ended by a signal
    int code = 0;
    long max_rss_kb = 0;  // ru_maxrss of this child alone
    std::string describe() const;
};

struct ReportLine {
    std::string text;
    Clock::time_point arrived;
};

// The child's file descriptor 3 is the write end of the report pipe; its stdout and stdin
// are the parent's, its stderr goes to `stderr_path` when one is given.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv, const std::string& stderr_path = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Taken right before posix_spawn.
    Clock::time_point started() const { return started_; }

    // The next reported line, or nothing when none came within `timeout` or the child
    // closed the pipe.
    std::optional<ReportLine> read_line(std::chrono::milliseconds timeout);
    // The first line starting with `prefix`, skipping others.
    std::optional<ReportLine> read_line_starting(const std::string& prefix, std::chrono::milliseconds timeout);

    bool running();
    std::optional<ChildExit> wait_exit(std::chrono::milliseconds timeout);
    void kill_now();

private:
    pid_t pid_ = -1;
    int report_fd_ = -1;
    std::string pending_;
    bool closed_ = false;
    std::optional<ChildExit> exit_;
    Clock::time_point started_;
};

// The path of the running program, for starting it again in another mode.
std::string own_executable();

// Runs a command to completion, with stdout and stderr to /dev/null; its exit code or -1.
int run_quietly(const std::vector<std::string>& argv);
