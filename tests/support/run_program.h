// Runs a program to its end with a chosen environment and collects what it
// wrote and how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test {

struct ProgramResult {
    int exit_status = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& environment, const std::string& input = "");

}  // namespace test
