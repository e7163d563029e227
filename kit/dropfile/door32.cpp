// DOOR32.SYS: eleven lines, as hosts of today write them for a door that may
// run on a socket.
//   1 comm type: 0 local, 1 serial, 2 socket     7 alias
//   2 the line's handle                          8 security
//   3 speed                                      9 time left in minutes
//   4 the host's name and version               10 emulation: 0 ASCII, 1 ANSI and above
//   5 user record                               11 node
//   6 real name
// Some hosts give the time left in seconds; a value above a day's minutes
// (1440) is taken as seconds and goes back as seconds. The handle of a socket
// is the descriptor the door inherited. A handle of 0 or -1 names none: the
// line is then the one GATKIT_COM1 names (such as tcp:HOST:PORT, for a host
// that listens for its door to connect), else the door's standard input and
// output. A serial line is the port's own device (GATKIT_COM1), since a
// handle means nothing across programs there.
#include <cmath>

#include "base/numtext.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "platform/line.h"

namespace gk::dropfile {
namespace {

constexpr double kMinutesInADay = 1440;

// Whether line 9 held seconds, for the write-back.
bool& time_in_seconds() {
    static bool seconds = false;
    return seconds;
}

}  // namespace

void read_door32() {
    need_caller(6, {9});
    DropFields& f = VAR.DROP_FIELDS;
    const std::string& comm_type = line(1);
    const double handle = text_value(line(2));
    VAR.COM_NAME_S = comm_type == "1" || comm_type == "2" ? "COM1:" : "COM0:";
    std::string socket;  // empty: the port's own line, GATKIT_COM1
    if (comm_type == "2" && handle > 0) socket = "fd:" + trimmed_number_text(handle);
    if (comm_type == "2" && handle <= 0 && platform::configured_line('1').empty()) socket = "stdio";
    platform::name_caller_line(socket);
    USR.CALLER_BAUD_S = line(3);
    USR.PORT_BAUD_S = line(3);
    f.USER_RECORD_S = line(5);
    USR.FULL_NAME_S = line(6);
    USR.ALIAS_S = line(7);
    f.SECURITY_S = line(8);
    time_in_seconds() = text_value(line(9)) > kMinutesInADay;
    if (time_in_seconds()) {
        f.SECS_LEFT_S = line(9);
        f.MINS_LEFT_S = trimmed_number_text(std::trunc(text_value(line(9)) / 60), true);
    } else {
        f.MINS_LEFT_S = line(9);
    }
    VAR.GRAPHICS_S = text_value(line(10)) >= 1 ? "GR" : "NG";
    USR.NODE_S = line(11);
}

void write_door32() {
    DropFields& f = VAR.DROP_FIELDS;
    put_line(5, f.USER_RECORD_S);
    put_line(6, USR.FULL_NAME_S);
    put_line(7, USR.ALIAS_S);
    put_line(8, f.SECURITY_S);
    put_line(9, time_in_seconds() ? f.SECS_LEFT_S : f.MINS_LEFT_S);
    // An emulation above ANSI stays as the host wrote it while the door keeps ANSI.
    bool ansi = VAR.GRAPHICS_S == "GR";
    if (ansi != (text_value(line(10)) >= 1)) put_line(10, ansi ? "1" : "0");
    put_line(11, USR.NODE_S);
}

}  // namespace gk::dropfile
