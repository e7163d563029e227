// CHAIN.TXT: time left in seconds, "KB" for the local keyboard.
#include <cmath>

#include "base/state.h"
#include "dropfile/drop_file.h"
#include "base/numtext.h"

namespace gk::dropfile {

void read_chain() {
    need_caller(3, {16});
    DropFields& f = VAR.DROP_FIELDS;
    f.USER_RECORD_S = line(1);
    USR.ALIAS_S = line(2);
    USR.FULL_NAME_S = line(3);
    USR.LAST_DATE_ON_S = line(8);
    f.PAGE_LENGTH_S = line(10);
    f.SECURITY_S = line(11);
    f.SECS_LEFT_S = line(16);
    USR.GEN_DIR_S = line(17);
    USR.MAIN_DIR_S = line(18);
    USR.CALLER_BAUD_S = line(20);
    f.TIMES_ON_S = line(25);
    f.UPLOADS_S = line(27);
    f.DOWNLOADS_S = line(29);

    VAR.COM_NAME_S = line(15) == "0" ? "COM0:" : "COM" + line(21) + ":";
    if (USR.CALLER_BAUD_S == "KB") USR.CALLER_BAUD_S = "Local";
    // Part minutes are cut off, so 3599 seconds count as 59 minutes. The seconds text is kept
    // beside it, and convert_fields uses that for the exact time.
    f.MINS_LEFT_S = number_text(std::trunc(text_value(f.SECS_LEFT_S) / 60), true);
    VAR.GRAPHICS_S = line(14) == "1" ? "GR" : "NG";
}

void write_chain() {
    DropFields& f = VAR.DROP_FIELDS;
    put_line(1, f.USER_RECORD_S);
    put_line(2, USR.ALIAS_S);
    put_line(3, USR.FULL_NAME_S);
    put_line(8, USR.LAST_DATE_ON_S);
    put_line(10, f.PAGE_LENGTH_S);
    put_line(11, f.SECURITY_S);
    put_line(14, VAR.GRAPHICS_S == "GR" ? "1" : "0");
    put_line(16, f.SECS_LEFT_S);
    put_line(17, USR.GEN_DIR_S);
    put_line(18, USR.MAIN_DIR_S);
    put_line(20, USR.CALLER_BAUD_S == "Local" ? "KB" : USR.CALLER_BAUD_S);
    put_line(25, f.TIMES_ON_S);
    put_line(27, f.UPLOADS_S);
    put_line(29, f.DOWNLOADS_S);
}

}  // namespace gk::dropfile
