// Child processes for the end-to-end harness.
#include "process.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

// The process environment, read by environment_with.
extern char** environ;

namespace e2e {

namespace {

// A stopped or otherwise unusual status leaves exited false and signal 0.
ExitStatus decode(int raw) {
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signal = WTERMSIG(raw);
    }
    return s;
}

// Our environment with `overrides` put over it, as "NAME=value" strings.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& overrides) {
    // Our entries are kept unless an override has the same name, and overrides go at the end, so
    // each name appears once: A=1 and B=2 with override B=3 give A=1, B=3.
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        // An entry without '=' gives npos, so the whole entry is taken as its name.
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : overrides) replaced = replaced || n == name;
        if (!replaced) entries.emplace_back(entry);
    }
    for (const auto& [name, value] : overrides) entries.push_back(name + "=" + value);
    return entries;
}

// posix_spawn has no attribute for processors, but a child inherits the spawning thread's
// affinity; so the thread takes the child's for the moment of the spawn.
class ThreadAffinity {
public:
    explicit ThreadAffinity(const std::vector<int>& cpus) {
        // An empty list changes nothing, so the destructor has nothing to restore.
        if (cpus.empty()) return;
        if (sched_getaffinity(0, sizeof saved_, &saved_) != 0)
            throw std::runtime_error(std::string("sched_getaffinity: ") + std::strerror(errno));
        cpu_set_t wanted;
        CPU_ZERO(&wanted);
        for (int cpu : cpus) CPU_SET(static_cast<std::size_t>(cpu), &wanted);
        if (sched_setaffinity(0, sizeof wanted, &wanted) != 0)
            throw std::runtime_error(std::string("sched_setaffinity: ") + std::strerror(errno));
        changed_ = true;
    }
    ~ThreadAffinity() {
        // The restore's result is ignored, as a destructor cannot throw.
        if (changed_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    ThreadAffinity(const ThreadAffinity&) = delete;
    ThreadAffinity& operator=(const ThreadAffinity&) = delete;

private:
    cpu_set_t saved_{};
    bool changed_ = false;
};

// `err` null: the child shares our stderr, so that xdotool's complaints reach the test log.
pid_t spawn(const std::vector<std::string>& argv, const char* out, const char* err, const SpawnOptions& options = {},
            std::chrono::steady_clock::time_point* started = nullptr) {
    if (argv.empty()) throw std::invalid_argument("empty command");
    std::vector<char*> args;
    // posix_spawnp takes non-const pointers but does not change the strings; these point into
    // `argv` and env_entries, which outlive the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> env_entries = environment_with(options.environment);
    std::vector<char*> env;
    for (const auto& e : env_entries) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin reads /dev/null; out and err are created or truncated with mode 0644.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err) posix_spawn_file_actions_addopen(&actions, 2, err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int rc = 0;
    {
        // The block keeps the changed affinity only for the spawn itself; it is restored before
        // the error check below can throw.
        const ThreadAffinity affinity(options.cpus);
        // Taken after the affinity change but before the spawn, so `started` precedes anything the
        // child does.
        if (started) *started = std::chrono::steady_clock::now();
        rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    }
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number rather than setting errno.
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string ExitStatus::describe() const {
    return exited ? "exit status " + std::to_string(code) : "killed by signal " + std::to_string(signal);
}

// Both files go straight into output_dir, so two processes given the same folder overwrite each
// other's output.
Process::Process(const std::vector<std::string>& argv, const std::filesystem::path& output_dir,
                 const SpawnOptions& options)
    : stdout_path_(output_dir / "stdout.txt"), stderr_path_(output_dir / "stderr.txt") {
    pid_ = spawn(argv, stdout_path_.c_str(), stderr_path_.c_str(), options, &started_);
}

Process::~Process() { kill(); }

bool Process::running() { return !wait_exit(std::chrono::milliseconds(0)).has_value(); }

// Polls with WNOHANG every 5 ms until the deadline; a zero timeout checks once. The status is
// cached because a reaped pid cannot be waited for again.
std::optional<ExitStatus> Process::wait_exit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int raw = 0;
        const pid_t r = waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            status_ = decode(raw);
            return status_;
        }
        // r of 0 means still running; EINTR just retries.
        if (r < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Process::kill() {
    // Nothing to kill once the status is known or if no child was started.
    if (status_ || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    // Waits until the killed child is reaped, retrying on EINTR, so its status is always recorded.
    while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    status_ = decode(raw);
}

std::string Process::stderr_text() const { return slurp(stderr_path_); }
std::string Process::stdout_text() const { return slurp(stdout_path_); }

int run_command(const std::vector<std::string>& argv) {
    // Output is discarded and stderr shared; -1 also covers a failed wait.
    const pid_t pid = spawn(argv, "/dev/null", nullptr);
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0)
        if (errno != EINTR) return -1;
    const ExitStatus s = decode(raw);
    return s.exited ? s.code : -1;
}

}  // namespace e2e
