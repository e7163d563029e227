/*
 * Forks a program into its own session with its output in a file, and follows it by polling.
 * wait() is where the exit is collected and remembered in reaped_ and status_; running() and the
 * destructor rely on that, since a process can be reaped only once.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/exec.h"

namespace test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& directory, const std::map<int, int>& handed)
    : output_file_(directory / ".program-output") {
    // Both strings are made before the fork, so the child only uses them.
    std::string out_path = output_file_.string();
    std::string dir = directory.string();

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::setsid();
        int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // Comes after the three standard descriptors are set, so a handed one can replace them,
        // and before the closing loop, while the test's own numbers are still open.
        for (const auto& [number, from] : handed) ::dup2(from, number);
        // The program gets no other descriptor of the test's: a pty's master
        // held open by the program would keep its line from ever hanging up.
        for (int fd = 3; fd < 1024; ++fd)
            if (!handed.contains(fd)) ::close(fd);
        // Status 126 tells a directory that cannot be entered from a failed exec, which exits with
        // 127.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        exec_program(program, args, environment);
    }
}

ChildProcess::~ChildProcess() {
    // A child not yet reaped is killed and then waited for, so no zombie outlives the object.
    if (!reaped_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int ChildProcess::wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!reaped_) {
        int status = 0;
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        // Checked after waitpid, so wait(0) still polls once.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

// wait() also gives -1 for a program ended by a signal; reaped_, which that call has just updated,
// tells the two apart.
bool ChildProcess::running() { return wait(0) == -1 && !reaped_; }

// The scheduler's count of nanoseconds on a processor, finer than the clock
// ticks of /proc/PID/stat.
double ChildProcess::cpu_seconds() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    // Stays as it is when the file cannot be opened, which makes the result -1.
    double nanoseconds = -1e9;
    schedstat >> nanoseconds;
    return nanoseconds / 1e9;
}

std::string ChildProcess::output() const {
    std::ifstream in(output_file_, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace test
