// The last step of starting a test program in a forked child: exec it with
// exactly the arguments and environment given, and the sanitizers' settings
// of the test run, so that a sanitized program reports where the run looks.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include <map>
#include <string>
#include <vector>

namespace test {

[[noreturn]] inline void exec_program(const std::string& program, const std::vector<std::string>& args,
                                      const std::map<std::string, std::string>& environment) {
    std::vector<std::string> env_text;
    for (const auto& [name, value] : environment) env_text.push_back(name + "=" + value);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name); value && !environment.contains(name))
            env_text.push_back(std::string(name) + "=" + value);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

}  // namespace test
