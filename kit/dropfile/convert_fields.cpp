/*
 * Turns the texts a drop-file reader such as read_callinfo or read_chain has stored into numbers
 * and flags, so it has to run after the reader. The texts stay in VAR.DROP_FIELDS beside the
 * converted values. The write functions put those texts back, not the numbers, so a value changed
 * later must also be changed in its text to reach the drop file.
 */
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "base/numtext.h"

namespace gk::dropfile {

// Stage 4: the field texts become the typed elements. Runs in local mode too.
void convert_fields() {
    DropFields& f = VAR.DROP_FIELDS;
    VAR.DROP_NAME_S = USR.FULL_NAME_S;
    // The full name is split only when no first name is set yet. "Ann Lee Poe" gives "Ann" and
    // "Lee Poe"; a name without a blank becomes the first name and leaves the last name empty.
    if (USR.FIRST_NAME_S.empty()) {
        const std::size_t blank = USR.FULL_NAME_S.find(' ');
        USR.FIRST_NAME_S = USR.FULL_NAME_S.substr(0, blank);
        USR.LAST_NAME_S = blank == std::string::npos ? "" : USR.FULL_NAME_S.substr(blank + 1);
    }
    VAR.TIME_LIMIT = text_value(f.MINS_LEFT_S);
    // Seconds are worked out only for a format that gave none: 45 minutes make 2700. Seconds
    // already read are kept, since 59 minutes would turn 3599 into 3540.
    if (f.SECS_LEFT_S.empty()) f.SECS_LEFT_S = trimmed_number_text(60 * VAR.TIME_LIMIT, true);
    USR.SECS_LEFT = text_value(f.SECS_LEFT_S);
    USR.TIME_CREDITS = text_integer(f.TIME_CREDITS_S);
    USR.DEFAULT_COLOR = text_integer(f.DEFAULT_COLOR_S);
    USR.ERROR_CORRECTED = yn_flag(f.ERROR_CORRECTED_S);
    USR.LOCAL_SCREEN = yn_flag(f.SCREEN_DISPLAY_S);
    USR.PAGE_BELL = yn_flag(f.PAGE_BELL_S);
    USR.CALLER_ALARM = yn_flag(f.CALLER_ALARM_S);
    USR.DATA_PHONE_S = fit(USR.DATA_PHONE_S, 13);
    USR.HOME_PHONE_S = fit(USR.HOME_PHONE_S, 13);
    USR.ANSI_CODES = yn_flag(f.ANSI_IN_NG_S);
    USR.SECURITY = text_integer(f.SECURITY_S);
    USR.USER_RECORD = text_value(f.USER_RECORD_S);
    USR.PAGE_LENGTH = text_integer(f.PAGE_LENGTH_S);
    TRUN(USR.EVENT_TIME_S);
    f.DAY_FILES = text_integer(f.DAY_FILES_S);
    USR.DAY_KBYTES = text_value(f.DAY_KBYTES_S);
    USR.DAY_LIMIT_K = text_value(f.DAY_LIMIT_K_S);
    USR.DAY_FILES_MAX = text_value(f.DAY_FILES_MAX_S);
    USR.UP_KBYTES = text_value(f.UP_KBYTES_S);
    USR.DOWN_KBYTES = text_value(f.DOWN_KBYTES_S);
    USR.DOORS_OPENED = text_value(f.DOORS_OPENED_S);
    USR.MSGS_LEFT = text_value(f.MSGS_LEFT_S);
    USR.MSGS_READ = text_value(f.MSGS_READ_S);
    USR.TIMES_ON = text_value(f.TIMES_ON_S);
    USR.DOWNLOADS = text_value(f.DOWNLOADS_S);
    USR.UPLOADS = text_value(f.UPLOADS_S);
}

}  // namespace gk::dropfile
