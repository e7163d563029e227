// A program started in the background for end-to-end tests, in a directory
// of the test's choosing and with exactly the environment given, holding none
// of the test's descriptors but, when given, `line_fd` as its descriptor 3
// (a socket playing the caller's line). Its standard output and error go to a file, read
// back with output().
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& environment, const std::filesystem::path& directory,
                 int line_fd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The exit status once the program has ended within `seconds`; -1 when it
    // is still running then (or ended by a signal).
    int wait(double seconds);
    bool running();

    // Processor time (user and system, seconds) the program has used so far.
    double cpu_seconds() const;

    std::string output() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    std::filesystem::path output_file_;
};

}  // namespace test
