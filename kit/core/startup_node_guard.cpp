// Start-up step 25: a single-use door runs on one node at a time. The node
// that holds it keeps NET.FILE$ (date, time and its node number) until it
// ends; another node finds the file and is sent back to the BBS.
//
// The test for the file and its writing happen under the file's lock, so two
// nodes starting at the same moment cannot both take the door.
#include <cstdio>
#include <optional>

#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace gk::startup {
namespace {

std::string system_date() {
    platform::LocalTime now = platform::local_time();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
    return text;
}

std::string trimmed(std::string text) {
    TRUN(text);
    return text;
}

// The node that holds the door, or none when this node has taken it now.
std::optional<std::string> take_or_find_holder() {
    std::optional<std::string> holder;
    USR.ERR_CONTEXT = 70;
    USR.ERR_RETRIES = 0;
    at_site(60084, [&] {
        platform::FileLock lock(VAR.NET_FILE_S);
        if (!platform::file_matches(VAR.NET_FILE_S)) {
            CVTTIME();
            platform::replace_lines(VAR.NET_FILE_S, {system_date(), USR.CLOCK_S, USR.NODE_S});
            holder.reset();
            return;
        }
        std::vector<std::string> lines = platform::read_lines(VAR.NET_FILE_S);
        if (lines.size() < 3) raise_error(62);
        holder = lines[2];
    });
    USR.ERR_CONTEXT = 0;
    return holder;
}

void write_line(const std::string& text, int16_t colour) {
    USR.FORE_COLOR = colour;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
}

void refuse_second_node(const std::string& holder) {
    write_line("", 3);
    write_line("Node #" + holder + " is currently using this door . . .", 3);
    write_line("Please try again later . . .", 3);
    write_line("", 3);
    double pause = 4;
    DELAY_TIME(pause);
    USR.NODE_CHECK = 0;
    EXITG();
}

}  // namespace

void guard_node() {
    if (USR.NODE_CHECK != 0 || USR.MULTI_NODE != 1) return;
    std::optional<std::string> holder = take_or_find_holder();
    if (!holder || trimmed(*holder) == trimmed(USR.NODE_S)) {
        USR.NODE_CHECK = 2;
        return;
    }
    at_site(60083, [&] { refuse_second_node(*holder); });
}

}  // namespace gk::startup
