// PUT.BBS.DATA: the caller's data written back into the drop file when the
// door ends, so that the BBS sees what the door changed.
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "dropfile/record_file.h"
#include "base/numtext.h"
#include "time/elapsed.h"

namespace gk::dropfile {
namespace {

// The door may have changed only the letter case of the name; then the BBS
// gets it back as it wrote it.
void restore_name() {
    if (upper(USR.FULL_NAME_S) == upper(VAR.DROP_NAME_S)) USR.FULL_NAME_S = VAR.DROP_NAME_S;
}

// A flag of 1 or 0 is written as Y or N; one that was neither when read
// (-1) keeps the text it was read from.
void flag_text(std::string& text, int16_t flag) {
    if (flag == 1) text = "Y";
    if (flag == 0) text = "N";
}

std::string count_text(double value) { return trimmed_number_text(value, true); }

// The time the caller has left now, as the door counts it (chats are not
// charged), so that a BBS that reads the file back does not give the time
// already spent in the door again.
double seconds_left_now() {
    GETTIME();
    const double running_chat = VAR.CHAT_ACTIVE == -1 ? seconds_between(VAR.CHAT_START_SECS, USR.NOW_SECS) : 0;
    const double left = USR.SECS_LEFT - seconds_between(VAR.START_SECS, USR.NOW_SECS) + running_chat + VAR.CHAT_TOTAL_SECS;
    return std::max(left, 0.0);
}

void build_field_texts() {
    DropFields& f = VAR.DROP_FIELDS;
    flag_text(f.SCREEN_DISPLAY_S, USR.LOCAL_SCREEN);
    flag_text(f.PAGE_BELL_S, USR.PAGE_BELL);
    flag_text(f.CALLER_ALARM_S, USR.CALLER_ALARM);
    flag_text(f.ERROR_CORRECTED_S, USR.ERROR_CORRECTED);
    flag_text(f.ANSI_IN_NG_S, USR.ANSI_CODES);
    f.SECURITY_S = trimmed_number_text(USR.SECURITY);
    f.PAGE_LENGTH_S = trimmed_number_text(USR.PAGE_LENGTH);
    f.DEFAULT_COLOR_S = trimmed_number_text(USR.DEFAULT_COLOR);
    f.TIME_CREDITS_S = trimmed_number_text(USR.TIME_CREDITS);
    f.USER_RECORD_S = count_text(USR.USER_RECORD);
    const double left = seconds_left_now();
    f.MINS_LEFT_S = count_text(std::trunc(left / 60));
    f.SECS_LEFT_S = count_text(std::trunc(left));
    f.TIMES_ON_S = count_text(USR.TIMES_ON);
    f.UPLOADS_S = count_text(USR.UPLOADS);
    f.DOWNLOADS_S = count_text(USR.DOWNLOADS);
    f.DAY_KBYTES_S = count_text(USR.DAY_KBYTES);
    f.DAY_LIMIT_K_S = count_text(USR.DAY_LIMIT_K);
    f.DAY_FILES_MAX_S = count_text(USR.DAY_FILES_MAX);
    f.UP_KBYTES_S = count_text(USR.UP_KBYTES);
    f.DOWN_KBYTES_S = count_text(USR.DOWN_KBYTES);
    f.DOORS_OPENED_S = count_text(USR.DOORS_OPENED);
    f.MSGS_LEFT_S = count_text(USR.MSGS_LEFT);
    f.DAY_FILES_S = trimmed_number_text(f.DAY_FILES);
}

void write_text_format(Kind kind) {
    switch (kind) {
        case Kind::door_sys: at_site(site::kWriteLines, write_door_sys); break;
        case Kind::dorinfo: at_site(site::kWriteLines, write_dorinfo); break;
        case Kind::callinfo: at_site(site::kWriteLines, write_callinfo); break;
        case Kind::sfdoors: at_site(site::kWriteLines, write_sfdoors); break;
        case Kind::chain: at_site(site::kWriteLines, write_chain); break;
        case Kind::door32: at_site(site::kWriteLines, write_door32); break;
        case Kind::pcboard:
        case Kind::unknown: return;
    }
    at_site(site::kWriteText, write_line_table);
}

}  // namespace
}  // namespace gk::dropfile

// A door that ends after a failed read (a file held by another node too
// long, say) must not write a half-read caller over the BBS's data.
extern "C" void PUT_BBS_DATA() {
    using namespace gk::dropfile;
    if (gk::USR.LOCAL_REQUEST == 1 || gk::VAR.DROP_FIELDS.READ_THROUGH != 1) return;
    check_file(gk::USR.DROP_FILE_S);
    Kind kind = Kind::unknown;
    gk::at_site(site::kWriterStart, [&] {
        work_file().close();
        restore_name();
        build_field_texts();
        kind = find_kind();
        if (kind == Kind::unknown) gk::raise_error(102);
    });
    if (kind == Kind::pcboard) {
        write_pcboard();
    } else {
        write_text_format(kind);
    }
}
