// A program started in the background for end-to-end tests, in a directory
// of the test's choosing and with exactly the environment given, holding none
// of the test's descriptors but those handed to it (a descriptor of the test's
// under the number the program gets it by, as a host hands a door its caller's
// socket or pty). Its standard output and error go to a file, read back with
// output(), unless a handed descriptor takes their number.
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
                 const std::map<int, int>& handed = {});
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
