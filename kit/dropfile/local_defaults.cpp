/*
 * Fills the same field texts that a drop file would fill, so that convert_fields can treat a local
 * caller like any other. GET_BBS_DATA runs it before every read, local or not, so a text that a
 * format does not supply keeps the value given here.
 */
#include <cstdio>

#include "base/state.h"
#include "dropfile/drop_file.h"
#include "platform/clock.h"

namespace gk::dropfile {
namespace {

// The remainder cuts a four-digit year to its last two digits: 2031 gives "31", while 7 gives
// "07".
std::string two_digits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

}  // namespace

// A made-up caller for local mode: the kit configuration's SysOp on the
// console, with an hour to play.
void set_local_defaults() {
    DropFields& f = VAR.DROP_FIELDS;
    // Read once, so that the date and the time belong to the same moment.
    const platform::LocalTime now = platform::local_time();
    const std::string today = two_digits(now.month) + "-" + two_digits(now.day) + "-" + two_digits(now.year);
    const std::string time_on = two_digits(now.hour) + ":" + two_digits(now.minute);

    VAR.COM_NAME_S = "COM0:";
    USR.PORT_BAUD_S = "38400";
    // Stands for a DORINFO file whose line settings hold only a rate.
    VAR.DATA_BITS_S = "8";
    USR.NODE_S = "1";
    USR.CALLER_BAUD_S = "Local";
    f.SCREEN_DISPLAY_S = "Y";
    VAR.PRINTER_S = "N";
    f.PAGE_BELL_S = "Y";
    f.CALLER_ALARM_S = "Y";
    USR.FULL_NAME_S = VAR.KIT_SYSOP_FIRST_S + " " + VAR.KIT_SYSOP_LAST_S;
    USR.CITY_S = "Local Town";
    USR.HOME_PHONE_S = "(555)555-0100";
    USR.DATA_PHONE_S = "(555)555-0101";
    USR.PASSWORD_S = "LOCALPWD";
    f.SECURITY_S = "110";
    f.TIMES_ON_S = "1";
    USR.LAST_DATE_ON_S = today;
    f.SECS_LEFT_S = "";
    f.MINS_LEFT_S = "60";
    VAR.GRAPHICS_S = "GR";
    f.PAGE_LENGTH_S = "22";
    USR.EXPERT_S = "Y";
    USR.CONFERENCES_S = "";
    USR.CONFERENCE_S = "0";
    USR.EXPIRE_DATE_S = "00-00-00";
    f.USER_RECORD_S = "1";
    USR.PROTOCOL_S = "N";
    f.UPLOADS_S = "0";
    f.DOWNLOADS_S = "0";
    f.DAY_KBYTES_S = "0";
    f.DAY_LIMIT_K_S = "0";
    USR.BIRTH_DATE_S = "";
    USR.MAIN_DIR_S = "";
    USR.GEN_DIR_S = "";
    VAR.BBS_SYSOP_S = "";
    USR.ALIAS_S = "";
    USR.EVENT_TIME_S = "";
    VAR.RECORD_LOCKING_S = "";
    f.ERROR_CORRECTED_S = "Y";
    // The PCBoard reader only ever sets this to "Y", so "N" must be in place before it runs.
    f.ANSI_IN_NG_S = "N";
    f.DEFAULT_COLOR_S = "7";
    f.TIME_CREDITS_S = "0";
    USR.NEW_SCAN_DATE_S = "00-00-00";
    USR.TIME_ON_S = time_on;
    USR.LAST_TIME_ON_S = time_on;
    f.DAY_FILES_MAX_S = "0";
    f.DAY_FILES_S = "0";
    f.UP_KBYTES_S = "0";
    f.DOWN_KBYTES_S = "0";
    USR.COMMENT1_S = "Local caller" + std::string(15, ' ');
    USR.COMMENT2_S = "Playing on the console" + std::string(15, ' ');
    f.DOORS_OPENED_S = "0";
    f.MSGS_LEFT_S = "0";
    // DOOR.SYS has no line for this count, so the zero stays when that format is read.
    f.MSGS_READ_S = "0";
}

}  // namespace gk::dropfile
