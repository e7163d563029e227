// DOOR.SYS as a BBS writes it for the end-to-end tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test {

// A DOOR.SYS of a caller on COM1 at 38400 bps with ANSI colour; `changes`
// replaces lines by number.
inline std::string door_sys(const std::map<int, std::string>& changes = {}) {
    std::vector<std::string> lines = {
        "COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "SPRINGFIELD", "555-1234",
        "555-5678", "SECRET", "100", "12", "12-01-26", "1800", "30", "GR", "24", "N", "1,2", "1",
        "12-31-99", "5", "Z", "0", "0", "0", "1000", "01-01-70", "C:\\BBS", "C:\\BBS\\GEN", "Sam Sysop", "",
        "", "Y", "N", "N", "7", "0", "12-01-26", "10:00", "09:00", "999", "0", "0", "0", "A comment", "0",
        "0"};
    for (const auto& [number, text] : changes) lines[static_cast<std::size_t>(number - 1)] = text;
    std::string all;
    for (const auto& line : lines) all += line + "\r\n";
    return all;
}

}  // namespace test
