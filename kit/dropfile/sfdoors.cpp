// SFDOORS.DAT: flags as the words TRUE and FALSE.
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "base/numtext.h"

namespace gk::dropfile {

// Texts are first taken over as they stand; the flag lines and the port are then read again and
// converted, replacing the raw COM_NAME_S and SYSOP_NEXT_S.
void read_sfdoors() {
    need_caller(2, {7});
    DropFields& f = VAR.DROP_FIELDS;
    f.USER_RECORD_S = line(1);
    USR.FULL_NAME_S = line(2);
    USR.PASSWORD_S = line(3);
    USR.CALLER_BAUD_S = line(5);
    VAR.COM_NAME_S = line(6);
    f.MINS_LEFT_S = line(7);
    f.SECURITY_S = line(11);
    f.UPLOADS_S = line(12);
    f.DOWNLOADS_S = line(13);
    VAR.SYSOP_NEXT_S = line(17);
    USR.PORT_BAUD_S = line(20);
    USR.CONFERENCE_S = line(22);
    USR.NODE_S = line(24);
    f.DAY_FILES_MAX_S = line(25);
    f.DAY_FILES_S = line(26);
    f.DAY_LIMIT_K_S = line(27);
    f.UP_KBYTES_S = line(29);
    f.DOWN_KBYTES_S = line(30);
    USR.HOME_PHONE_S = line(31);
    USR.CITY_S = line(32);

    // Only the exact word TRUE counts as set; other text, an empty line included, takes the second
    // value.
    f.ERROR_CORRECTED_S = line(21) == "TRUE" ? "Y" : "N";
    // A port line of 1 gives COM1:, and 0 gives COM0:, the name for local mode.
    VAR.COM_NAME_S = "COM" + line(6) + ":";
    USR.FIRST_NAME_S = "";  // split from the full name in the common conversion
    VAR.GRAPHICS_S = line(10) == "TRUE" ? "GR" : "NG";
    VAR.SYSOP_NEXT_S = line(17) == "TRUE" ? "N" : " ";
}

void write_sfdoors() {
    DropFields& f = VAR.DROP_FIELDS;
    put_line(1, f.USER_RECORD_S);
    put_line(2, USR.FULL_NAME_S);
    put_line(3, USR.PASSWORD_S);
    // The reader leaves FIRST_NAME_S empty, so this line depends on the common conversion having
    // run in between.
    put_line(4, USR.FIRST_NAME_S);
    put_line(5, USR.CALLER_BAUD_S == "Local" ? "0" : USR.CALLER_BAUD_S);
    put_line(7, f.MINS_LEFT_S);
    put_line(11, f.SECURITY_S);
    put_line(12, f.UPLOADS_S);
    put_line(13, f.DOWNLOADS_S);
    put_line(14, f.SECS_LEFT_S);
    // Minutes become seconds: a credit of 5 is written as 300.
    put_line(16, trimmed_number_text(60 * USR.TIME_CREDITS));
    put_line(17, VAR.SYSOP_NEXT_S == "N" ? "TRUE" : "FALSE");
    put_line(20, USR.PORT_BAUD_S);
    put_line(21, f.ERROR_CORRECTED_S == "Y" ? "TRUE" : "FALSE");
    put_line(22, USR.CONFERENCE_S);
    put_line(24, USR.NODE_S);
    put_line(25, f.DAY_FILES_MAX_S);
    put_line(26, f.DAY_FILES_S);
    put_line(27, f.DAY_LIMIT_K_S);
    put_line(29, f.UP_KBYTES_S);
    put_line(30, f.DOWN_KBYTES_S);
    put_line(31, USR.HOME_PHONE_S);
    put_line(32, USR.CITY_S);
}

}  // namespace gk::dropfile
