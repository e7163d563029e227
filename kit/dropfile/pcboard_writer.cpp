// The PCBoard writer: time and flags into PCBOARD.SYS, the caller's changes
// into the USERS record. Bytes of fields it does not store stay as read.
#include <cmath>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "dropfile/record_file.h"
#include "base/numtext.h"

namespace gk::dropfile {
namespace {

// "Y" is stored as "-1" and "N" as " 0"; a flag that was neither when read
// goes back as it was.
std::string sys_flag(const std::string& text) {
    if (text == "Y") return "-1";
    if (text == "N") return " 0";
    return text;
}

void store_sys_fields() {
    RecordFile& r = work_file();
    const DropFields& f = VAR.DROP_FIELDS;
    r.put_text(sys::kScreenDisplay, sys_flag(f.SCREEN_DISPLAY_S));
    r.put_text(sys::kPageBell, sys_flag(f.PAGE_BELL_S));
    r.put_text(sys::kCallerAlarm, sys_flag(f.CALLER_ALARM_S));
    r.put_text(sys::kSysopNext, VAR.SYSOP_NEXT_S);
    r.put_int16(sys::kTimeCredits, USR.TIME_CREDITS);
    r.put_int16(sys::kMinsLeft, to_integer(text_value(f.SECS_LEFT_S) / 60));  // the time left, rounded
}

// mm-dd-yy becomes yymmdd.
std::string record_date(const std::string& date) { return mid(date, 7, 2) + mid(date, 1, 2) + mid(date, 4, 2); }

// A level a byte cannot hold is left as the BBS stored it.
void put_level(Field field, int16_t level) {
    if (level >= 0 && level <= 255) work_file().put_byte(field, static_cast<uint8_t>(level));
}

void store_users_fields() {
    RecordFile& r = work_file();
    r.put_text(users::kCity, USR.CITY_S);
    r.put_text(users::kDataPhone, USR.DATA_PHONE_S);
    r.put_text(users::kHomePhone, USR.HOME_PHONE_S);
    r.put_text(users::kLastDateOn, record_date(USR.LAST_DATE_ON_S));
    r.put_text(users::kNewScanDate, record_date(USR.NEW_SCAN_DATE_S));
    r.put_text(users::kExpireDate, record_date(USR.EXPIRE_DATE_S));
    r.put_text(users::kExpert, USR.EXPERT_S);
    put_level(users::kSecurity, USR.SECURITY);
    r.put_int16(users::kTimesOn, to_integer(USR.TIMES_ON));
    put_level(users::kPageLength, USR.PAGE_LENGTH);
    r.put_int16(users::kUploads, to_integer(USR.UPLOADS));
    r.put_int16(users::kDownloads, to_integer(USR.DOWNLOADS));
    r.put_text(users::kComment1, USR.COMMENT1_S);
    r.put_text(users::kComment2, USR.COMMENT2_S);
}

}  // namespace

void write_pcboard() {
    open_sys_fields(site::kWriteSys, site::kWriteSys);
    at_site(site::kWriteSys, [] {
        work_file().read(1);
        store_sys_fields();
        work_file().write(1);
    });
    if (USR.HANGUP_REQUEST == 1) {
        open_sys_fields(site::kBlankSys, site::kBlankSys);
        at_site(site::kBlankSys, [] {
            work_file().read(1);
            work_file().put_text(sys::kAfterHangup, "");
            work_file().write(1);
        });
    }
    work_file().close();

    open_users_fields(site::kWriteUsers, site::kWriteUsers);
    at_site(site::kWriteUsers, [] {
        work_file().read(USR.USER_RECORD);
        store_users_fields();
        work_file().write(USR.USER_RECORD);
    });
    work_file().close();
}

}  // namespace gk::dropfile
