// DORINFO1.DEF and DORINFO2.DEF.
#include <algorithm>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"

namespace gk::dropfile {

void read_dorinfo() {
    DropFields& f = VAR.DROP_FIELDS;
    VAR.BBS_SYSOP_S = line(2);
    VAR.COM_NAME_S = line(4);
    USR.FIRST_NAME_S = line(7);
    USR.LAST_NAME_S = line(8);
    USR.CITY_S = line(9);
    f.SECURITY_S = line(11);
    f.MINS_LEFT_S = line(12);
    USR.FULL_NAME_S = USR.FIRST_NAME_S + " " + USR.LAST_NAME_S;
    if (!VAR.COM_NAME_S.ends_with(':')) VAR.COM_NAME_S += ':';

    // Line settings such as "2400 BAUD,N,8,1", or the rate alone ("57600"),
    // which leaves the data bits at their default; anything else without a
    // blank has no rate.
    const std::string& settings = line(5);
    const bool rate_alone = !settings.empty() && settings.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t blank = rate_alone ? settings.size() : settings.find(' ');
    if (blank == std::string::npos) raise_error(5);
    USR.PORT_BAUD_S = settings.substr(0, blank);
    if (!rate_alone) VAR.DATA_BITS_S = settings.substr(settings.size() - std::min<std::size_t>(3, settings.size()), 1);
    USR.CALLER_BAUD_S = USR.PORT_BAUD_S;
    VAR.GRAPHICS_S = line(10) == "1" ? "GR" : "NG";
    need_caller(7, {12});
}

void write_dorinfo() {
    DropFields& f = VAR.DROP_FIELDS;
    put_line(7, USR.FIRST_NAME_S);
    put_line(8, USR.LAST_NAME_S);
    put_line(9, USR.CITY_S);
    put_line(11, f.SECURITY_S);
    put_line(12, f.MINS_LEFT_S);
}

}  // namespace gk::dropfile
