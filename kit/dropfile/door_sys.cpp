// DOOR.SYS: 52 lines, each read into one field text and written back from it.
#include "base/state.h"
#include "dropfile/drop_file.h"

namespace gk::dropfile {
namespace {

// Gives each text to `visit` with its line number, one call each: a table of
// their addresses would be relocated into a private page of every door.
template <class... Texts>
void visit_each(void (*visit)(std::string& text, int n), Texts&... texts) {
    int n = 1;
    (visit(texts, n++), ...);
}

// The texts of the lines, in their order.
void visit_door_sys_texts(void (*visit)(std::string& text, int n)) {
    DropFields& f = VAR.DROP_FIELDS;
    visit_each(visit,
        VAR.COM_NAME_S,     USR.PORT_BAUD_S,     VAR.DATA_BITS_S,    USR.NODE_S,          USR.CALLER_BAUD_S,
        f.SCREEN_DISPLAY_S, VAR.PRINTER_S,       f.PAGE_BELL_S,      f.CALLER_ALARM_S,    USR.FULL_NAME_S,
        USR.CITY_S,         USR.HOME_PHONE_S,    USR.DATA_PHONE_S,   USR.PASSWORD_S,      f.SECURITY_S,
        f.TIMES_ON_S,       USR.LAST_DATE_ON_S,  f.SECS_LEFT_S,      f.MINS_LEFT_S,       VAR.GRAPHICS_S,
        f.PAGE_LENGTH_S,    USR.EXPERT_S,        USR.CONFERENCES_S,  USR.CONFERENCE_S,    USR.EXPIRE_DATE_S,
        f.USER_RECORD_S,    USR.PROTOCOL_S,      f.UPLOADS_S,        f.DOWNLOADS_S,       f.DAY_KBYTES_S,
        f.DAY_LIMIT_K_S,    USR.BIRTH_DATE_S,    USR.MAIN_DIR_S,     USR.GEN_DIR_S,       VAR.BBS_SYSOP_S,
        USR.ALIAS_S,        USR.EVENT_TIME_S,    f.ERROR_CORRECTED_S, f.ANSI_IN_NG_S,     VAR.RECORD_LOCKING_S,
        f.DEFAULT_COLOR_S,  f.TIME_CREDITS_S,    USR.NEW_SCAN_DATE_S, USR.TIME_ON_S,      USR.LAST_TIME_ON_S,
        f.DAY_FILES_MAX_S,  f.DAY_FILES_S,       f.UP_KBYTES_S,      f.DOWN_KBYTES_S,     USR.COMMENT1_S,
        f.DOORS_OPENED_S,   f.MSGS_LEFT_S);
}

}  // namespace

void read_door_sys() {
    need_caller(10, {18, 19});
    visit_door_sys_texts([](std::string& text, int n) { text = line(n); });
}

void write_door_sys() {
    visit_door_sys_texts([](std::string& text, int n) { put_line(n, text); });
}

}  // namespace gk::dropfile
