// A bench program started as a child, with a pipe on which it reports lines.
#include "child_process.hpp"

#include "report.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

// The process environment, copied for report children and passed unchanged to run_quietly's
// commands.
extern char** environ;

namespace {

// The parent's environment, plus the report descriptor's number.
std::vector<std::string> child_environment() {
    // Any inherited setting of the report variable is dropped, so the child sees exactly one,
    // naming descriptor 3.
    std::vector<std::string> variables;
    std::string prefix = std::string(k_report_fd_variable) + "=";
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind(prefix, 0) != 0) variables.emplace_back(*variable);
    variables.push_back(prefix + "3");
    return variables;
}

// The pointers borrow the strings' buffers, so the strings must outlive the spawn; the trailing
// null ends the list as exec requires.
std::vector<char*> argv_pointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const auto& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

ChildExit exit_of(int status, const rusage& usage) {
    ChildExit result;
    result.exited = WIFEXITED(status);
    // code is the exit status when exited is true and the signal number otherwise; ru_maxrss is in
    // kilobytes on Linux.
    result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    result.max_rss_kb = usage.ru_maxrss;
    return result;
}

}  // namespace

std::string ChildExit::describe() const {
    return exited ? "exit status " + std::to_string(code) : "signal " + std::to_string(code);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stderr_path) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    // pipe2 hands out the lowest free numbers, read end first, so the write end is never 3
    // itself and dup2 gives the child a copy without close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // The child opens its own stderr file, truncating whatever an earlier run left there.
    if (!stderr_path.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto args = argv_pointers(argv);
    auto variables = child_environment();
    auto environment = argv_pointers(variables);
    started_ = Clock::now();
    int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's copy of the write end lets read() see end of file once the child's
    // copies are closed.
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    report_fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
    kill_now();
    if (report_fd_ >= 0) close(report_fd_);
}

std::optional<ReportLine> ChildProcess::read_line(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            // The stamp is taken when the line is taken out of pending_, so a line buffered
            // earlier is stamped later than its bytes came.
            ReportLine line{pending_.substr(0, newline), Clock::now()};
            pending_.erase(0, newline + 1);
            return line;
        }
        // After end of file, complete lines left in pending_ are still returned; a trailing piece
        // without a newline never is.
        if (closed_) return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // When exactly no time is left, poll still runs once with a 0 wait, so a line already
        // waiting is not missed.
        if (left < 0) return std::nullopt;
        pollfd poll_fd{report_fd_, POLLIN, 0};
        int ready = poll(&poll_fd, 1, static_cast<int>(left));
        // An interrupted poll or read retries with whatever time is still left to the deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[4096];
        ssize_t got = read(report_fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 or an error marks the pipe closed; the loop then hands out only what is
        // buffered.
        if (got <= 0) {
            closed_ = true;
            continue;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

std::optional<ReportLine> ChildProcess::read_line_starting(const std::string& prefix, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Each skipped line uses up the same deadline, clamped at 0 so read_line never gets a
        // negative wait.
        auto line = read_line(std::max(left, std::chrono::milliseconds(0)));
        if (!line) return std::nullopt;
        if (line->text.rfind(prefix, 0) == 0) return line;
    }
}

bool ChildProcess::running() {
    // The exit is cached once reaped, since a pid can be waited for only once; any wait4 result
    // other than the child's pid counts as still running.
    if (exit_ || pid_ < 0) return false;
    int status = 0;
    rusage usage{};
    pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
        exit_ = exit_of(status, usage);
        return false;
    }
    return true;
}

std::optional<ChildExit> ChildProcess::wait_exit(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline) return std::nullopt;
        // running() is polled every 2 ms until the deadline passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return exit_;
}

void ChildProcess::kill_now() {
    if (pid_ < 0 || exit_) return;
    if (!running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) == pid_) exit_ = exit_of(status, usage);
}

std::string own_executable() {
    // Reads Linux's /proc link to the running binary.
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

int run_quietly(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto args = argv_pointers(argv);
    pid_t pid = -1;
    // posix_spawnp searches PATH; stdin stays the parent's.
    int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    // The wait resumes after interrupting signals; a failed spawn and a death by signal both give
    // -1.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
