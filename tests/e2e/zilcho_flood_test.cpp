// A caller who sends far faster than any typist (16 MB of "1" at the menu,
// as fast as the pty takes them): the door keeps no more than a type-ahead's
// worth of it, and once it has caught up a key is answered as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "zilcho_caller.h"

namespace {

// The door's resident memory in kilobytes, from /proc.
long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

class Flood : public test::Zilcho {};

TEST_F(Flood, MenuStillAnswersAndTheDoorKeepsLittleOfIt) {
    start();
    to_menu();
    long at_rest = resident_kb(door->pid());
    long highest = at_rest;
    std::atomic<bool> sent = false;
    std::thread flooding([&] {
        std::string ones(1 << 16, '1');
        for (int i = 0; i < 256; ++i) caller->type(ones);
        sent = true;
    });
    while (!sent) {
        caller->wait_until([](const test::TerminalScreen&) { return false; }, 0.05);
        highest = std::max(highest, resident_kb(door->pid()));
    }
    flooding.join();
    caller->settle(0.5);
    EXPECT_LT(highest - at_rest, 4096) << "kilobytes taken during the flood";

    // The flooded line is no choice: the menu comes again, and its exit works.
    caller->type("\r");
    choose("4");
    EXPECT_EQ(door->wait(15), 0) << shown();
}

}  // namespace
